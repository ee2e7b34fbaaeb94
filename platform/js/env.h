#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/delegate.h"
#include "platform/core/value.h"
#include "platform/js/bytes.h"
#include "platform/js/call.h"
#include "platform/js/class_table.h"
#include "platform/js/env_core.h"
#include "platform/js/handles.h"
#include "platform/js/loader.h"
#include "platform/js/native_function.h"
#include "platform/js/script_error.h"

namespace Platform::Js {

// A script environment: one engine context with one global and one realm, fed by a loader.
// Environments on one thread come one after another: creating one while another is alive on
// the same thread fails. Every handle it gives out (ScriptObject, ScriptFunction, a Value
// holding a script object, a Function made from a script function) remembers the environment
// and its generation and throws ScriptError("script environment has been disposed") once it is
// gone. Main thread (the creating thread) only.
class Env {
  public:
    // Creates the environment; `loader` serves every module, the built-in ones too, which are
    // loaded now: the global gets `console`, `setTimeout`, `setInterval`, `clearTimeout`,
    // `clearInterval` and `require`. No script debugger is built: a `debuggerPort` other than
    // -1 throws std::invalid_argument. Throws std::logic_error when this thread already has a
    // live environment, ScriptError when a built-in module fails.
    explicit Env(std::unique_ptr<Loader> loader, int debuggerPort = -1);
    // Disposes.
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Process-unique, increasing with each environment created.
    uint64_t generation() const { return generation_; }
    bool disposed() const { return !core_ || core_->disposed(); }
    // The limits of environments created from now on: the script heap's size and the
    // watchdog's budget per call from C++ into scripts (see EnvLimits).
    static void SetLimits(const EnvLimits& limits) { EnvCore::SetLimits(limits); }
    static EnvLimits Limits() { return EnvCore::Limits(); }
    // True when no environment's context is alive on this thread, so one can be created now.
    // False while an environment lives, and also after a script disposed its own environment
    // until the script call that did so has returned.
    static bool CanCreateOnThisThread() { return !EnvCore::ContextAliveOnThisThread(); }
    // True while a disposed environment's context still lives on this thread: a script
    // disposed its own environment and the call that did so has not returned yet.
    static bool DisposedContextOnThisThread() {
        return EnvCore::DisposedContextAliveOnThisThread();
    }
    // The environment object of `generation` on this thread while it exists (disposed or not),
    // else nullptr.
    static Env* FindLive(uint64_t generation);
    // True when `id` is a script function's (see ScriptFunction::As) whose environment has
    // been disposed: calling it could only fail.
    static bool IsOfDisposedEnvironment(const CallableId& id);

    // Evaluates `text` as a global script named `chunkName` in stack traces; returns its
    // completion value. A script exception or syntax error throws ScriptError. Promise
    // continuations it queues run in the next Tick, not before.
    Value Eval(std::string_view text, std::string_view chunkName);
    // One frame of the environment: the timer clock advances by `deltaSeconds` (only the time
    // fed here moves it), then the queued Promise jobs run, then the due timers, each followed
    // by the jobs it queued. A failing job, timer or a promise rejected without a handler is
    // written to the error log with its stack; the rest still run.
    void Tick(double deltaSeconds);
    // Releases every handle and the loader (its Close runs), then destroys the context; during
    // a script call (a script disposing its own environment) the context goes when that call
    // returns. Idempotent.
    void Dispose();

    // The global object.
    ScriptObject Global();
    // A new empty object.
    ScriptObject NewObject();
    // A script function named `name` calling `function` (any callable of signature Sig); see
    // NativeTrampoline for argument checks and errors.
    template <class Sig, class F>
    ScriptFunction NewFunction(std::string name, F&& function);
    // `name` interned for fast property access on this environment's objects.
    PropertyId Id(std::string_view name) { return core().Id(name); }

    // Where the generated wrappers plug in.
    ClassTable& classes() { return core().classes(); }
    void SetObjectBridge(std::unique_ptr<ObjectBridge> bridge) {
        core().SetBridge(std::move(bridge));
    }

    // The timer clock in milliseconds.
    double nowMilliseconds() { return core().nowMilliseconds(); }
    // A full, compacting collection; tests run it between steps so that a missing root fails.
    void CollectGarbage() { core().CollectGarbage(); }

    // The inner API (context, conversions) for bindings; throws once disposed.
    EnvCore& core();

  private:
    ScriptFunction Wrap(JSFunction* function);
    void LoadBuiltins();

    EnvCore* core_;
    uint64_t generation_;
};

template <class Sig, class F>
ScriptFunction Env::NewFunction(std::string name, F&& function) {
    EnvCore& inner = core();
    EnvCore::CallScope scope(inner);
    return Wrap(
        NewNativeFunction(inner, std::move(name), Function<Sig>(std::forward<F>(function))));
}

}  // namespace Platform::Js
