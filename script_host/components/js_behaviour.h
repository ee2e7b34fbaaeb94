#pragma once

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
// When created, the component marks itself awake, runs Init and calls JsAwake if the script
// object set it and it has not run yet. Start, enable and disable call JsStart, JsOnEnable and
// JsOnDisable, when set, while `jsManager` still has an environment. Destroyed while that
// environment lives, it calls JsOnDestroy, when set, and then drops the script object and
// every callback but JsAwake. Main thread only.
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

    // Makes the script object of module `_moduleName` through the module's init function
    // (from JsComponentsTool), with JsManager::Ins's environment, and remembers the module and
    // the manager; without an init function the script object is nothing. Does nothing when
    // there already is a script object, the name is empty, or there is no manager with an
    // environment. On a created component it then calls JsAwake (once), and throws std::logic_error
    // when the init function did not set it. May be called again, and from scripts.
    void Init(const std::string& _moduleName);
    // Init with the component's own `moduleName`.
    void Init();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Whether `jsManager` is set and still has an environment.
    bool Bound() const;
};

namespace ScriptHost::detail {

// Runs `behaviour.Init()` and gives its script object; nothing when the Init destroyed it.
Platform::Value InitializedObject(JsBehaviour& behaviour);

}  // namespace ScriptHost::detail
