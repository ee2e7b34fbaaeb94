#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "script_host/env/js_settings.h"

namespace Platform::Js {
class Env;
}

// Hosts the script bundle: creates its environment, evaluates the bundle, ticks the
// environment every frame and forwards the frame, late-frame and fixed-step calls to the
// callbacks the bundle sets. One per run. The environment dies with the component.
//
// The bundle's callbacks are forwarded whenever they are set, with or without an environment;
// CreateJSEnv does not reset them. Main thread only.
class JsManager : public Platform::Component {
  public:
    JsManager();
    // Copies the settings and callbacks; a copy starts without an environment.
    JsManager(const JsManager& other);
    ~JsManager() override;

    // The instance, set when a JsManager is created; nothing once it is destroyed.
    static inline Platform::Ref<JsManager> Ins;

    // Called after the bundle has been evaluated.
    Platform::Function<void()> JsOnInitDone;
    // Called every frame, late frame and fixed step with the scaled time step in seconds.
    Platform::Function<void(float)> JsOnUpdate;
    Platform::Function<void(float)> JsOnLateUpdate;
    Platform::Function<void(float)> JsOnFixedUpdate;
    // Called when the application quits, while an environment exists.
    Platform::Function<void()> JsOnApplicationQuit;
    // Called by every Dispose, with or without an environment.
    Platform::Function<void()> JsOnDispose;
    // The module list; set in the component's settings.
    Platform::Ref<::JsSettings> JsSettings;

    // The environment; nothing before CreateJSEnv and after a successful Dispose. The pointer
    // is for the current call.
    QUORVEL_HIDDEN Platform::Js::Env* JsEnv() const { return jsEnv_.get(); }

    // Replaces the environment: disposes the current one, creates a new one (a JsLoader over
    // JsSettings, no debugger) that becomes JsEnv, announces it through GlobalEvent::JsEnvInit,
    // evaluates "require('Bundle')" as chunk "chunk" and then calls JsOnInitDone if set. A
    // failure while creating or evaluating propagates, and JsOnInitDone is not called. Called
    // from a script of the environment being replaced, it disposes that one at once and
    // creates the new one at the start of this component's next frame step (one context per
    // thread, and the old one lives until the script call returns).
    void CreateJSEnv();
    // Calls JsOnDispose if set, then disposes the environment, if any, and clears JsEnv. A
    // failure of either is logged as the info line "js exception : {message}\n {stack}" and
    // swallowed; JsEnv then stays. Cancels a creation still waiting for the next frame.
    void Dispose();

    // Becomes JsManager::Ins.
    void OnCreate() override;
    // Creates an environment waiting for this step first (its failure ends the step, logged
    // by the engine); then ticks the environment, if any, by the frame's scaled time step;
    // then JsOnUpdate.
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    // JsOnApplicationQuit (only with an environment), then Dispose().
    void OnAppQuit() override;

  private:
    // Creates the environment, announces it and runs the bundle (CreateJSEnv after Dispose).
    void StartEnvironment();
    // A new environment over a new JsLoader, with the wrappers of the process registry
    // installed: the one place environments are made.
    std::unique_ptr<Platform::Js::Env> NewEnvironment();

    std::unique_ptr<Platform::Js::Env> jsEnv_;
    bool startPending_ = false;
};
