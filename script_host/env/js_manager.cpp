#include "script_host/env/js_manager.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/js/env.h"
#include "platform/js/env_value.h"
#include "platform/js/script_error.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/process_registry.h"
#include "script_host/env/call_if_set.h"
#include "script_host/env/js_loader.h"

namespace {

using ScriptHost::detail::CallIfSet;

// The failure's message and stack trace as the dispose log line shows them.
void LogDisposeFailure(std::exception_ptr failure) {
    std::string message;
    std::string stack;
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::Js::ScriptError& e) {
        message = e.message();
        stack = e.stack();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Platform::Log::Info(fmt::format("js exception : {0}\n {1}", message, stack));
}

}  // namespace

JsManager::JsManager(const JsManager& other)
    : Platform::Component(other),
      JsOnInitDone(other.JsOnInitDone),
      JsOnUpdate(other.JsOnUpdate),
      JsOnLateUpdate(other.JsOnLateUpdate),
      JsOnFixedUpdate(other.JsOnFixedUpdate),
      JsOnApplicationQuit(other.JsOnApplicationQuit),
      JsOnDispose(other.JsOnDispose),
      JsSettings(other.JsSettings) {}

JsManager::JsManager() = default;
JsManager::~JsManager() = default;

void JsManager::CreateJSEnv() {
    Dispose();
    // A script of an environment just disposed (by this call or by a Dispose earlier in the
    // same script call) is still running: its context goes when the script call returns, and
    // until then no other can be made on this thread.
    if (!jsEnv_ && Platform::Js::Env::DisposedContextOnThisThread()) {
        startPending_ = true;
        return;
    }
    StartEnvironment();
}

void JsManager::StartEnvironment() {
    DropListenersOfDisposedEnvironments();
    jsEnv_ = NewEnvironment();
    uint64_t generation = jsEnv_->generation();
    // Listeners and the bundle may dispose or replace the environment while it starts.
    auto current = [&]() -> Platform::Js::Env& {
        if (!jsEnv_ || jsEnv_->generation() != generation) {
            throw std::logic_error(
                "JsManager: the script environment was disposed while it was starting");
        }
        return *jsEnv_;
    };
    try {
        Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Js::EnvValue(current()));
    } catch (...) {
        // A listener failed: the environment lacks what the others would have set up, so it
        // goes rather than staying half made.
        if (jsEnv_ && jsEnv_->generation() == generation) {
            jsEnv_->Dispose();
            jsEnv_.reset();
        }
        throw;
    }
    current().Eval("require('Bundle')", "chunk");
    CallIfSet(JsOnInitDone);
}

void JsManager::DropListenersOfDisposedEnvironments() {
    Common::Event::Event<Platform::Value>& event = *Common::Event::GlobalEvent::JsEnvInit;
    std::vector<Platform::Function<void(Platform::Value)>> listeners = event.action.functions();
    for (const auto& listener : listeners) {
        if (Platform::Js::Env::IsOfDisposedEnvironment(listener.id())) {
            event.RemoveListener(listener);
        }
    }
}

std::unique_ptr<Platform::Js::Env> JsManager::NewEnvironment() {
    auto env = std::make_unique<Platform::Js::Env>(std::make_unique<JsLoader>(JsSettings), -1);
    Platform::Js::BindRegistry(*env, Platform::Reflect::ProcessRegistry());
    return env;
}

void JsManager::Dispose() {
    startPending_ = false;
    // The bundle's callback failing does not keep its environment alive.
    try {
        CallIfSet(JsOnDispose);
    } catch (...) {
        LogDisposeFailure(std::current_exception());
    }
    if (!jsEnv_) {
        return;
    }
    try {
        jsEnv_->Dispose();
        jsEnv_.reset();
    } catch (...) {
        LogDisposeFailure(std::current_exception());
    }
}

void JsManager::OnCreate() {
    Ins = this;
}

void JsManager::OnUpdate(float deltaTime) {
    if (startPending_) {
        startPending_ = false;
        StartEnvironment();
    }
    if (jsEnv_) {
        jsEnv_->Tick(deltaTime);
    }
    CallIfSet(JsOnUpdate, deltaTime);
}

void JsManager::OnLateUpdate(float deltaTime) {
    CallIfSet(JsOnLateUpdate, deltaTime);
}

void JsManager::OnFixedUpdate(float fixedDeltaTime) {
    CallIfSet(JsOnFixedUpdate, fixedDeltaTime);
}

void JsManager::OnAppQuit() {
    if (jsEnv_) {
        try {
            CallIfSet(JsOnApplicationQuit);
        } catch (...) {
            Platform::World::ReportFailure("JsManager.JsOnApplicationQuit",
                                           std::current_exception());
        }
    }
    Dispose();
}
