#pragma once

#include <cstdint>
#include <string>

#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "script_host/components/js_serialized_behaviour.h"
#include "script_host/env/js_manager.h"

// A script component: behaviour written in the script layer. Once an environment exists, Init
// asks the script layer for its module's init function, which builds the component's script
// object and sets the callbacks below; the component then forwards its life cycle to them.
//
// Created: isAwaked := true, Init(), then JsAwake if set and not called yet. Start, enable and
// disable call JsStart, JsOnEnable and JsOnDisable, if set, only while `jsManager` is set and
// still has the environment that made the script object (not a later one). Destroyed while
// it does: JsOnDestroy if set, then JsStart, JsOnDestroy, JsOnEnable, JsOnDisable and JsObject
// are cleared (JsAwake stays). A component bound by an environment that is gone forwards
// nothing and keeps its old script object, so Init does not bind it again. Main thread only.
class JsBehaviour : public JsSerializedBehaviour {
  public:
    JsBehaviour() = default;
    // Copies the settings (module name and named values); a copy is a fresh component without
    // script object.
    JsBehaviour(const JsBehaviour& other);

    // Set by the script object.
    Platform::Function<void()> JsAwake;
    Platform::Function<void()> JsStart;
    Platform::Function<void()> JsOnDestroy;
    Platform::Function<void()> JsOnEnable;
    Platform::Function<void()> JsOnDisable;
    // The script object made by the module's init function.
    Platform::Value JsObject;
    // The manager whose environment made the script object.
    Platform::Ref<JsManager> jsManager;
    // The component has been created.
    bool isAwaked = false;
    // JsAwake has been called.
    bool isJsAwaked = false;

    // Makes the script object: nothing happens when there already is one, when `_moduleName`
    // is empty, or when JsManager::Ins is missing or has no environment. Otherwise
    // moduleName := `_moduleName`, jsManager := JsManager::Ins, JsObject := the module's init
    // function (from JsComponentsTool) applied to this component, or nothing without one; and
    // if the component has been created, JsAwake is called and isJsAwaked := true. Throws
    // std::logic_error when the component has been created and the init function did not set
    // JsAwake. Callable again, and from scripts.
    void Init(const std::string& _moduleName);
    // Init with the component's own `moduleName`.
    void Init();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Whether `jsManager` is set and still has the environment that bound this component.
    bool Bound() const;

    uint64_t boundGeneration_ = 0;
};

namespace ScriptHost::detail {

// Runs `behaviour.Init()` and gives its script object; nothing when the Init destroyed it.
Platform::Value InitializedObject(JsBehaviour& behaviour);

}  // namespace ScriptHost::detail
