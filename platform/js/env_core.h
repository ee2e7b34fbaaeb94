#pragma once

#include <js/GCAPI.h>
#include <js/Promise.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/js/class_table.h"
#include "platform/js/env_limits.h"
#include "platform/js/handles.h"
#include "platform/js/loader.h"
#include "platform/js/script_error.h"
#include "platform/js/watchdog.h"

namespace Platform::Js {

namespace detail {
class ByteStorage;
}

// The live state of one environment: the context, its global and realm, and everything C++
// keeps in its heap. The binding's inner API: Env, handles, conversions and natives all work
// through it. One per thread at a time (the engine runs one context per thread). Lives until
// disposed and, when Dispose comes during a script call, until that call returns.
class EnvCore {
  public:
    // Creates the context, global and realm. Throws std::logic_error when this thread already
    // has a live environment, std::runtime_error when the engine cannot start.
    explicit EnvCore(std::unique_ptr<Loader> loader);
    ~EnvCore();
    EnvCore(const EnvCore&) = delete;
    EnvCore& operator=(const EnvCore&) = delete;

    // The limits of environments created from now on (heap size, the watchdog's budget).
    static void SetLimits(const EnvLimits& limits);
    static EnvLimits Limits();

    // True while some environment's context lives on this thread (one per thread at a time).
    static bool ContextAliveOnThisThread();
    // True while the context alive on this thread belongs to a disposed environment.
    static bool DisposedContextAliveOnThisThread();

    // The environment running on `cx` (inside natives).
    static EnvCore& From(JSContext* cx) { return *static_cast<EnvCore*>(JS_GetContextPrivate(cx)); }

    JSContext* cx() const { return cx_; }
    JSObject* global() const { return global_; }
    uint64_t generation() const { return generation_; }
    Loader& loader() { return *loader_; }
    // True from the moment Dispose is asked; handles fail from then on.
    bool disposed() const { return disposed_; }

    // Releases every handle, then destroys the context; when a script call is running, the
    // context goes when the outermost call returns. Idempotent.
    void Dispose();
    // Dispose, then free this object now or, during a call, when the call returns.
    void Release();

    // Marks one entry from C++ into scripts (eval, tick, function call); throws when disposed.
    class CallScope {
      public:
        explicit CallScope(EnvCore& core) : core_(core) {
            if (core.disposed_) {
                ThrowDisposed();
            }
            if (core.depth_++ == 0) {
                core.CallBegins();
            }
        }
        ~CallScope() {
            if (--core_.depth_ == 0) {
                core_.CallEnds();
                if (core_.disposed_) {
                    core_.FinishDeferredDispose();
                }
            }
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

      private:
        EnvCore& core_;
    };

    // --- handles
    // The box of `object` (the same box while one lives); nullptr with a pending exception on
    // failure. After Dispose was asked the box is born dead.
    std::shared_ptr<ScriptObjectBox> Box(JS::HandleObject object);
    // The live box with `objectId`, or nullptr.
    std::shared_ptr<ScriptObjectBox> FindBox(uint64_t objectId);

    // --- names
    // The pinned property key of an ASCII `name`, made once per environment. Throws
    // std::invalid_argument for other names, ScriptError when the engine fails.
    JS::PropertyKey Intern(std::string_view name);
    PropertyId Id(std::string_view name) { return PropertyId(Intern(name), generation_); }

    // --- errors
    // Takes the pending exception off the context as a ScriptError.
    ScriptError TakeError();
    // Describes a thrown value (with the stack captured for it, or null) as a ScriptError.
    ScriptError Describe(JS::HandleValue thrown, JS::HandleObject stack);
    // Writes a failure that nobody can catch (a timer, a job, a rejected promise nobody
    // handled) to the error log with its stack.
    static void Report(std::string_view where, const ScriptError& error);
    // Takes the pending exception and reports it; for failures inside the tick.
    void ReportPending(std::string_view where);

    // --- tick
    // Milliseconds of the timer clock: the sum of the time fed to Tick.
    double nowMilliseconds() const { return nowMs_; }
    // Advances the timer clock, lets the object bridge settle what it deferred (OnTick), runs
    // the Promise jobs, the due timers (each followed by the jobs it queued), then reports
    // promises rejected without a handler.
    void Tick(double deltaSeconds);
    // The timers' entry point, set by the built-in init module.
    void SetTimerRunner(JSObject* runner) { timerRunner_ = runner; }

    // --- modules: module records by resolved path, evaluated once per environment
    JSObject* FindModule(const std::string& path) const;
    void AddModule(const std::string& path, JSObject* module) { modules_[path] = module; }
    void ForgetModule(const std::string& path) { modules_.erase(path); }
    // The glue object the built-in modules receive as `host`.
    JSObject* host() const { return host_; }
    void SetHost(JSObject* host) { host_ = host; }

    // --- wrappers and byte buffers
    ClassTable& classes() { return classes_; }
    ObjectBridge* bridge() const { return bridge_.get(); }
    void SetBridge(std::unique_ptr<ObjectBridge> bridge) { bridge_ = std::move(bridge); }
    // Byte storages that C++ lent to scripts, by data address, so they come back as themselves.
    void RememberLentBytes(const uint8_t* data, const std::shared_ptr<detail::ByteStorage>& s);
    std::shared_ptr<detail::ByteStorage> FindLentBytes(const uint8_t* data) const;

    // A full, compacting collection (tests use it to make a missing root fail at once).
    void CollectGarbage();

  private:
    friend class ScriptObjectBox;

    struct Preparer : js::ScriptEnvironmentPreparer {
        EnvCore* core = nullptr;
        void invoke(JS::HandleObject global, Closure& closure) override;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool CreateRealm();
    // The watchdog's side of the outermost call.
    void CallBegins() {
        endedByWatchdog_ = false;
        if (watchdog_) {
            watchdog_->CallBegins();
        }
    }
    void CallEnds() {
        if (watchdog_) {
            watchdog_->CallEnds();
        }
    }
    // Ends a call that ran past the budget, logging it with the script's stack once per call.
    static bool OnInterrupt(JSContext* cx);
    static void Trace(JSTracer* trc, void* data);
    static void OnRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                            JS::PromiseRejectionHandlingState state, void* data);
    bool ObjectId(JS::HandleObject object, uint64_t& id);
    void Unlink(ScriptObjectBox& box);
    void ReleaseHandles();
    void FinishDispose();
    // The end of the outermost call after a Dispose during it.
    void FinishDeferredDispose();
    void ReportUnhandledRejections();

    JSContext* cx_ = nullptr;
    uint64_t generation_;
    std::unique_ptr<Loader> loader_;
    bool disposed_ = false;
    bool finished_ = false;
    bool orphaned_ = false;
    int depth_ = 0;
    bool enteredRealm_ = false;
    JS::Realm* previousRealm_ = nullptr;
    Preparer preparer_;

    // Everything below that points into the heap is traced by Trace.
    JS::Heap<JSObject*> global_;
    JS::Heap<JSObject*> objectIds_;  // WeakMap object → id
    JS::Heap<JSObject*> host_;
    JS::Heap<JSObject*> timerRunner_;
    std::unordered_map<std::string, JS::Heap<JSObject*>> modules_;
    std::list<JS::Heap<JSObject*>> unhandledRejections_;
    ScriptObjectBox* boxes_ = nullptr;
    ClassTable classes_;

    uint64_t nextObjectId_ = 1;
    std::unordered_map<uint64_t, ScriptObjectBox*> boxIndex_;
    std::unordered_map<std::string, JS::PropertyKey, StringHash, std::equal_to<>> ids_;
    std::unique_ptr<ObjectBridge> bridge_;
    std::unordered_map<const uint8_t*, std::weak_ptr<detail::ByteStorage>> lentBytes_;
    size_t lentBytesPruneAt_ = 64;
    double nowMs_ = 0;
    std::unique_ptr<Watchdog> watchdog_;  // none when the budget is off or a debugger traces
    bool endedByWatchdog_ = false;        // the current outermost call was ended
};

}  // namespace Platform::Js
