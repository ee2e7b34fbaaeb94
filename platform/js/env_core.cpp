/*
 * Owns one engine context from creation to destruction, together with the global, the module
 * records, the handles and the other heap pointers that C++ keeps. The constructor starts the
 * engine, creates the context and enters its single realm; from then on the garbage collector
 * calls Trace to find those pointers. Teardown has two stages: Dispose kills the handles at once,
 * while FinishDispose destroys the context, either immediately or when the outermost CallScope
 * ends. A thread-local pointer marks the thread as occupied for as long as the context exists.
 */
#include "platform/js/env_core.h"

#include <js/Context.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Realm.h>
#include <js/RealmOptions.h>
#include <js/Stack.h>
#include <js/WeakMap.h>

#include <atomic>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/js/engine_init.h"
#include "platform/js/strings.h"

namespace Platform::Js {
namespace {

// A script may recurse this deep (bytes of native stack) before it gets "too much recursion".
constexpr size_t kNativeStackQuota = size_t{1024} * 1024;

const JSClass kGlobalClass = {"global",           JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                              JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT,    JS_NULL_OBJECT_OPS};

uint64_t NextGeneration() {
    static std::atomic<uint64_t> next{1};  // environments on other threads count too
    return next++;
}

thread_local EnvCore* liveOnThisThread = nullptr;

EnvLimits& ProcessLimits() {
    static EnvLimits limits;
    return limits;
}

}  // namespace

void EnvCore::SetLimits(const EnvLimits& limits) {
    ProcessLimits() = limits;
}

EnvLimits EnvCore::Limits() {
    return ProcessLimits();
}

bool EnvCore::ContextAliveOnThisThread() {
    return liveOnThisThread != nullptr;
}

bool EnvCore::DisposedContextAliveOnThisThread() {
    return liveOnThisThread != nullptr && liveOnThisThread->disposed_;
}

// Failures up to the context's creation are undone step by step; after that FinishDispose gives
// everything back, called by hand because the destructor does not run when a constructor throws.
// The generation is drawn before the checks, so a refused construction still uses up a number.
EnvCore::EnvCore(std::unique_ptr<Loader> loader)
    : generation_(NextGeneration()), loader_(std::move(loader)), classes_(*this) {
    if (liveOnThisThread) {
        throw std::logic_error(
            "a script environment is already alive on this thread; dispose it before creating "
            "another (the engine runs one context per thread)");
    }
    if (!loader_) {
        throw std::invalid_argument("a script environment needs a loader");
    }
    AcquireEngine();
    const EnvLimits limits = ProcessLimits();
    cx_ = JS_NewContext(limits.heapBytes);
    if (!cx_) {
        ReleaseEngine();
        throw std::runtime_error("the JavaScript engine could not create a context");
    }
    liveOnThisThread = this;
    JS_SetContextPrivate(cx_, this);
    JS_SetNativeStackQuota(cx_, kNativeStackQuota);
    preparer_.core = this;
    // The tracer is registered before CreateRealm stores the first heap pointers, because a
    // collection during set-up could otherwise free or move their objects unnoticed.
    bool ok = js::UseInternalJobQueues(cx_) && JS::InitSelfHostedCode(cx_) &&
              JS_AddExtraGCRootsTracer(cx_, &EnvCore::Trace, this) && CreateRealm();
    if (!ok) {
        JS_ClearPendingException(cx_);
        disposed_ = true;
        FinishDispose();
        throw std::runtime_error("the script environment could not start (out of memory)");
    }
    if (limits.scriptCallBudgetSeconds > 0 && !Watchdog::DebuggerAttached()) {
        JS_AddInterruptCallback(cx_, &EnvCore::OnInterrupt);
        watchdog_ = std::make_unique<Watchdog>(cx_, limits.scriptCallBudgetSeconds);
    }
}

// Returning true lets the script continue. The engine may interrupt again while a call is being
// ended, so endedByWatchdog_ limits the log to one entry until CallBegins resets it at the next
// outermost call.
bool EnvCore::OnInterrupt(JSContext* cx) {
    EnvCore& core = From(cx);
    if (!core.watchdog_ || !core.watchdog_->OverBudget()) {
        return true;
    }
    if (!core.endedByWatchdog_) {
        core.endedByWatchdog_ = true;
        std::string stackText;
        JS::RootedObject stack(cx);
        JS::RootedString text(cx);
        if (JS::CaptureCurrentStack(cx, &stack) && stack &&
            JS::BuildStackString(cx, nullptr, stack, &text)) {
            ToUtf8(cx, text, stackText);
        }
        JS_ClearPendingException(cx);
        Log::ErrorF("script call ended by the watchdog: it ran longer than {} s\n{}",
                    core.watchdog_->budgetSeconds(), stackText);
    }
    return false;  // uncatchable: the script unwinds to the game, which goes on
}

bool EnvCore::CreateRealm() {
    js::SetScriptEnvironmentPreparer(cx_, &preparer_);
    JS::SetPromiseRejectionTrackerCallback(cx_, &EnvCore::OnRejection, this);
    JS::RealmOptions options;
    global_ = JS_NewGlobalObject(cx_, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options);
    if (!global_) {
        return false;
    }
    // One realm for the context's whole life: every entry from C++ runs inside it.
    previousRealm_ = JS::EnterRealm(cx_, global_);
    enteredRealm_ = true;
    if (!JS::InitRealmStandardClasses(cx_)) {
        return false;
    }
    // A weak map does not keep its keys alive, so numbering an object does not stop it from being
    // collected.
    objectIds_ = JS::NewWeakMapObject(cx_);
    return objectIds_ != nullptr;
}

EnvCore::~EnvCore() {
    disposed_ = true;
    if (!finished_) {
        ReleaseHandles();
        FinishDispose();
    }
}

void EnvCore::Dispose() {
    if (disposed_) {
        return;
    }
    // Set first, so that a repeated Dispose returns early and Box hands out dead boxes from here
    // on, even while the context waits for a script call to return.
    disposed_ = true;
    ReleaseHandles();
    if (depth_ == 0) {
        FinishDispose();
    }
}

// During a call the CallScope on the stack still refers to this object, so deletion is left to
// FinishDeferredDispose. For example, a Release at depth 1 sets orphaned_, and the scope's
// destructor deletes the core when the depth falls to 0.
void EnvCore::Release() {
    Dispose();
    if (depth_ == 0) {
        delete this;
    } else {
        orphaned_ = true;
    }
}

void EnvCore::ReleaseHandles() {
    // Handles that outlive this point read as dead and never touch the heap again.
    for (ScriptObjectBox* box = boxes_; box;) {
        ScriptObjectBox* next = box->next_;
        box->object_ = nullptr;
        box->core_ = nullptr;
        box->prev_ = box->next_ = nullptr;
        box = next;
    }
    boxes_ = nullptr;
    boxIndex_.clear();
}

void EnvCore::FinishDispose() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // The heap pointers are emptied while the context still exists, since JS::Heap runs a write
    // barrier when it is cleared or destroyed.
    modules_.clear();
    unhandledRejections_.clear();
    classes_.Clear();
    global_ = nullptr;
    objectIds_ = nullptr;
    host_ = nullptr;
    timerRunner_ = nullptr;
    if (bridge_) {
        bridge_->OnDispose();
    }
    if (cx_) {
        if (enteredRealm_) {
            JS::LeaveRealm(cx_, previousRealm_);
        }
        watchdog_.reset();  // its thread may ask this context for interrupts until now
        JS_RemoveExtraGCRootsTracer(cx_, &EnvCore::Trace, this);
        // The final collection runs the finalizers of native functions, which may drop the
        // last references to handles; those are already dead and touch nothing.
        JS_DestroyContext(cx_);
        cx_ = nullptr;
        liveOnThisThread = nullptr;
        // JS_ShutDown requires that no context is left, so the engine count drops after
        // JS_DestroyContext.
        ReleaseEngine();
    }
    lentBytes_.clear();
    bridge_.reset();
    loader_->Close();
}

void EnvCore::FinishDeferredDispose() {
    FinishDispose();
    if (orphaned_) {
        delete this;
    }
}

// The collector may move objects, and TraceEdge then updates the stored pointer. A JS::Heap field
// added to this class must be traced here too, or it can dangle after a collection.
void EnvCore::Trace(JSTracer* trc, void* data) {
    auto* core = static_cast<EnvCore*>(data);
    JS::TraceEdge(trc, &core->global_, "global");
    JS::TraceEdge(trc, &core->objectIds_, "object ids");
    JS::TraceEdge(trc, &core->host_, "host");
    JS::TraceEdge(trc, &core->timerRunner_, "timer runner");
    for (auto& [path, module] : core->modules_) {
        JS::TraceEdge(trc, &module, "module");
    }
    for (JS::Heap<JSObject*>& promise : core->unhandledRejections_) {
        JS::TraceEdge(trc, &promise, "rejected promise");
    }
    for (ScriptObjectBox* box = core->boxes_; box; box = box->next_) {
        JS::TraceEdge(trc, &box->object_, "handle");
    }
    core->classes_.Trace(trc);
    if (core->bridge_) {
        core->bridge_->Trace(trc);
    }
}

// Gives each object a lasting number, because a moving collector makes its address useless as a
// key. The first three objects get 1, 2 and 3; a failed map insert leaves a gap in the numbers but
// never a duplicate.
bool EnvCore::ObjectId(JS::HandleObject object, uint64_t& id) {
    JS::RootedObject ids(cx_, objectIds_);
    JS::RootedValue known(cx_);
    if (!JS::GetWeakMapEntry(cx_, ids, object, &known)) {
        return false;
    }
    if (known.isNumber()) {
        id = static_cast<uint64_t>(known.toNumber());
        return true;
    }
    id = nextObjectId_++;
    JS::RootedValue value(cx_, JS::NumberValue(static_cast<double>(id)));
    return JS::SetWeakMapEntry(cx_, ids, object, value);
}

std::shared_ptr<ScriptObjectBox> EnvCore::Box(JS::HandleObject object) {
    bool callable = JS::IsCallable(object);
    if (disposed_) {
        return std::shared_ptr<ScriptObjectBox>(
            new ScriptObjectBox(nullptr, nullptr, generation_, 0, callable));
    }
    uint64_t id = 0;
    if (!ObjectId(object, id)) {
        return nullptr;
    }
    if (std::shared_ptr<ScriptObjectBox> existing = FindBox(id)) {
        return existing;
    }
    std::shared_ptr<ScriptObjectBox> box(
        new ScriptObjectBox(this, object, generation_, id, callable));
    // The list serves Trace and ReleaseHandles, the index serves FindBox. Both hold raw pointers
    // that do not keep the box alive, so Unlink has to take it out of both before it is freed.
    box->next_ = boxes_;
    if (boxes_) {
        boxes_->prev_ = box.get();
    }
    boxes_ = box.get();
    boxIndex_[id] = box.get();
    return box;
}

std::shared_ptr<ScriptObjectBox> EnvCore::FindBox(uint64_t objectId) {
    auto it = boxIndex_.find(objectId);
    // A box whose last owner is releasing it cannot be shared any more; a new one replaces it.
    return it == boxIndex_.end() ? nullptr : it->second->weak_from_this().lock();
}

// The index entry goes only if it still names this box. If box A for id 7 is expiring and Box has
// already made B for the same id, unlinking A must leave 7 pointing at B. After ReleaseHandles the
// links, list and index are empty, so nothing happens.
void EnvCore::Unlink(ScriptObjectBox& box) {
    if (box.prev_) {
        box.prev_->next_ = box.next_;
    } else if (boxes_ == &box) {
        boxes_ = box.next_;
    }
    if (box.next_) {
        box.next_->prev_ = box.prev_;
    }
    auto it = boxIndex_.find(box.objectId_);
    if (it != boxIndex_.end() && it->second == &box) {
        boxIndex_.erase(it);
    }
}

JS::PropertyKey EnvCore::Intern(std::string_view name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) {
        return it->second;
    }
    // The engine widens each byte to one character here, so a multi-byte UTF-8 name would become a
    // different property name.
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            throw std::invalid_argument("interned property names must be ASCII");
        }
    }
    JSString* atom = JS_AtomizeAndPinStringN(cx_, name.data(), name.size());
    if (!atom) {
        throw TakeError();
    }
    // Pinned atoms are never collected or moved, so the key can live outside the heap.
    JS::PropertyKey key = JS::PropertyKey::fromPinnedString(atom);
    ids_.emplace(std::string(name), key);
    return key;
}

JSObject* EnvCore::FindModule(const std::string& path) const {
    auto it = modules_.find(path);
    return it == modules_.end() ? nullptr : it->second.get();
}

void EnvCore::RememberLentBytes(const uint8_t* data,
                                const std::shared_ptr<detail::ByteStorage>& storage) {
    // Expired entries are swept when the map reaches the threshold, which then grows with the
    // survivors to keep sweeps rare. With 64 entries of which 10 are still alive, the next sweep
    // comes at 2 * 10 + 64 = 84.
    if (lentBytes_.size() >= lentBytesPruneAt_) {
        std::erase_if(lentBytes_, [](const auto& entry) { return entry.second.expired(); });
        lentBytesPruneAt_ = 2 * lentBytes_.size() + 64;
    }
    lentBytes_[data] = storage;
}

std::shared_ptr<detail::ByteStorage> EnvCore::FindLentBytes(const uint8_t* data) const {
    auto it = lentBytes_.find(data);
    return it == lentBytes_.end() ? nullptr : it->second.lock();
}

void EnvCore::CollectGarbage() {
    JS::PrepareForFullGC(cx_);
    // Non-incremental, so the whole collection is finished on return; unrooted object pointers
    // held across this call may be stale.
    JS::NonIncrementalGC(cx_, JS::GCOptions::Shrink, JS::GCReason::API);
}

}  // namespace Platform::Js
