/*
 * Ties a component to its script object and forwards life-cycle events to the callbacks that
 * object set. Init makes the object, before, during or after creation, while JsAwake waits until
 * the component has been created. The environment generation recorded by Init decides in Bound
 * whether later events are still forwarded. Since script code may destroy the component, Init and
 * OnCreate recheck a handle to it before touching members again.
 */
#include "script_host/components/js_behaviour.h"

#include <stdexcept>

#include "platform/js/env.h"
#include "script_host/components/js_components_tool.h"
#include "script_host/env/call_if_set.h"

using ScriptHost::detail::CallIfSet;

// Only the base part is copied; callbacks, script object, manager and awake flags start at their
// defaults.
JsBehaviour::JsBehaviour(const JsBehaviour& other) : JsSerializedBehaviour(other) {}

void JsBehaviour::Init(const std::string& _moduleName) {
    if (!JsObject.isNull() || _moduleName.empty()) {
        return;
    }
    JsManager* manager = JsManager::Ins.get();
    if (!manager || !manager->JsEnv()) {
        return;
    }
    moduleName = _moduleName;
    jsManager = manager;
    // Recorded before the init function runs, so life-cycle events it triggers already pass Bound.
    boundGeneration_ = manager->JsEnv()->generation();
    ModuleInit init = JsComponentsTool::ins().GetMoudleInit(moduleName);
    Platform::Ref<JsBehaviour> alive(this);
    JsObject = init ? init(*this) : Platform::Value();
    // Not created yet: OnCreate will call JsAwake later.
    if (!alive || !isAwaked) {
        return;
    }
    if (!JsAwake) {
        throw std::logic_error("JsBehaviour '" + moduleName +
                               "': the module's init function did not set JsAwake");
    }
    CallIfSet(JsAwake);
    if (alive) {
        isJsAwaked = true;
    }
}

void JsBehaviour::Init() {
    Init(std::string(moduleName));
}

void JsBehaviour::OnCreate() {
    isAwaked = true;
    Platform::Ref<JsBehaviour> alive(this);
    Init();
    // Covers a script object made before creation: the Init above then returned early without
    // calling JsAwake.
    if (alive && !isJsAwaked && JsAwake) {
        CallIfSet(JsAwake);
        if (alive) {
            isJsAwaked = true;
        }
    }
}

void JsBehaviour::OnStart() {
    if (Bound()) {
        CallIfSet(JsStart);
    }
}

void JsBehaviour::OnEnable() {
    if (Bound()) {
        CallIfSet(JsOnEnable);
    }
}

void JsBehaviour::OnDisable() {
    if (Bound()) {
        CallIfSet(JsOnDisable);
    }
}

void JsBehaviour::OnDestroy() {
    if (!Bound()) {
        return;
    }
    CallIfSet(JsOnDestroy);
    JsStart = nullptr;
    JsOnDestroy = nullptr;
    JsOnEnable = nullptr;
    JsOnDisable = nullptr;
    JsObject = nullptr;
}

bool JsBehaviour::Bound() const {
    JsManager* manager = jsManager.get();
    // A living environment is not enough: one with another generation did not make this script
    // object.
    return manager && manager->JsEnv() && manager->JsEnv()->generation() == boundGeneration_;
}

namespace ScriptHost::detail {

Platform::Value InitializedObject(JsBehaviour& behaviour) {
    Platform::Ref<JsBehaviour> alive(&behaviour);
    behaviour.Init();
    return alive ? alive->JsObject : Platform::Value();
}

}  // namespace ScriptHost::detail
