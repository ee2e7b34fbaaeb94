/*
 * Gives scripts a promise for a C++ task. PromiseFor files a new promise under an id and registers
 * a completion callback, which only puts the outcome in a queue; SettleEnded later empties the
 * queue and Settle resolves or rejects each promise. Until then `pending_` holds the promises, and
 * Trace has to report them to the collector. The callback refers to the queue weakly, so Clear
 * cuts off tasks that end afterwards.
 */
#include "platform/js/wrap/promises.h"

#include <js/Promise.h>

#include <string>

#include "platform/js/convert.h"
#include "platform/js/env_core.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/reflect/transfer.h"

namespace Platform::Js::Wrap {
namespace {

// The pending exception, taken off the context.
bool TakePending(JSContext* cx, JS::MutableHandleValue out) {
    if (!JS_GetPendingException(cx, out)) {
        return false;
    }
    // The exception becomes an ordinary value here; left pending, it would disturb the engine
    // calls that follow.
    JS_ClearPendingException(cx);
    return true;
}

// An Error named "CanceledError" with `message`.
bool CanceledError(JSContext* cx, const std::string& message, JS::MutableHandleValue out) {
    // Throwing and taking back yields a real Error object. Its own `name` property then shadows
    // the inherited one, and attributes of 0 keep it out of enumeration.
    ThrowError(cx, message);
    if (!TakePending(cx, out) || !out.isObject()) {
        return false;
    }
    JS::RootedObject error(cx, &out.toObject());
    JS::RootedValue name(cx);
    return Convert<std::string>::ToScript(EnvCore::From(cx), "CanceledError", &name) &&
           JS_DefineProperty(cx, error, "name", name, 0);
}

}  // namespace

PromiseTable::PromiseTable(EnvCore& core, Binding& binding) : core_(core), binding_(binding) {}

void PromiseTable::PromiseFor(const void* task, const Reflect::TypeRef& type,
                              JS::MutableHandleValue out) {
    JSContext* cx = core_.cx();
    const void* identity = type.task->identity(task);
    if (queue_) {
        // A task already being observed gives the same promise again, so a script that gets one
        // task twice sees one object.
        if (auto known = queue_->observed.find(identity); known != queue_->observed.end()) {
            if (auto it = pending_.find(known->second); it != pending_.end()) {
                JS::RootedObject promise(cx, it->second);
                out.setObject(*promise);
                return;
            }
        }
    }
    JS::RootedObject promise(cx, JS::NewPromiseObject(cx, nullptr));
    if (!promise) {
        throw core_.TakeError();
    }
    // The id is filed before onCompleted is called, so that a callback made at once already finds
    // its `observed` entry to remove.
    uint64_t id = nextId_++;
    pending_[id] = promise;
    if (queue_) {
        queue_->observed[identity] = id;
    }
    std::weak_ptr<Queue> queue = queue_;
    // The callback keeps this bare pointer and the queue carries it on to Settle, so the type must
    // outlive the task.
    const Reflect::TypeRef* result = type.element;
    try {
        type.task->onCompleted(task, [queue, id, result, identity](const Reflect::TaskEnd& end) {
            std::shared_ptr<Queue> alive = queue.lock();
            if (!alive) {
                return;  // the environment is gone
            }
            // Told once, while the task's state still lives: after this its identity may name
            // another task.
            if (auto known = alive->observed.find(identity);
                known != alive->observed.end() && known->second == id) {
                alive->observed.erase(known);
            }
            Ended ended{id, end.outcome, result, {}, end.error};
            if (end.outcome == Reflect::TaskOutcome::Succeeded &&
                result->kind != Reflect::TypeKind::Void) {
                try {
                    // The value is taken out of the task now, as plain C++ data; turning it into a
                    // script value waits for Settle.
                    Reflect::DynamicWriter writer;
                    Reflect::Transfer(end.value, *result, writer);
                    ended.value = writer.Take();
                } catch (...) {
                    // A value that cannot be taken out turns success into failure, so the promise
                    // is rejected and nothing is thrown into the code completing the task.
                    ended.outcome = Reflect::TaskOutcome::Failed;
                    ended.error = std::current_exception();
                }
            }
            alive->ended.push_back(std::move(ended));
        });
    } catch (...) {
        // No callback will settle this promise, so both entries are undone before the error goes
        // on.
        pending_.erase(id);
        if (queue_) {
            queue_->observed.erase(identity);
        }
        throw;
    }
    out.setObject(*promise);
}

void PromiseTable::SettleEnded() {
    if (!queue_ || queue_->ended.empty()) {
        return;
    }
    // The list is moved out first, so tasks that end while promises are being settled join a fresh
    // list and wait for the next call.
    std::vector<Ended> ended = std::move(queue_->ended);
    queue_->ended.clear();
    for (Ended& end : ended) {
        auto it = pending_.find(end.id);
        if (it == pending_.end()) {
            continue;
        }
        // The root must exist before the erase, which removes the entry that kept the promise
        // alive.
        JS::RootedObject promise(core_.cx(), it->second);
        pending_.erase(it);
        Settle(promise, end);
    }
}

// `ok` false means no usable value or a failed engine call. A void success resolves with
// undefined, the initial `value`.
void PromiseTable::Settle(JS::HandleObject promise, Ended& end) {
    JSContext* cx = core_.cx();
    JS::RootedValue value(cx);
    bool resolve = false;
    bool ok = true;
    switch (end.outcome) {
        case Reflect::TaskOutcome::Succeeded:
            try {
                if (end.type->kind != Reflect::TypeKind::Void) {
                    ScriptSink sink(core_, &binding_, &value);
                    Reflect::Transfer(end.value, *end.type, sink);
                }
                resolve = true;
            } catch (...) {
                // A result that cannot be converted leaves `resolve` false, so the promise is
                // rejected with the conversion error.
                ThrowCurrentException(cx);
                ok = TakePending(cx, &value);
            }
            break;
        case Reflect::TaskOutcome::Failed:
            if (!end.error) {
                ThrowError(cx, "the task failed");
            } else {
                try {
                    // Rethrowing makes the stored error the current exception, which
                    // ThrowCurrentException needs.
                    std::rethrow_exception(end.error);
                } catch (...) {
                    ThrowCurrentException(cx);
                }
            }
            ok = TakePending(cx, &value);
            break;
        case Reflect::TaskOutcome::Canceled:
            ok = CanceledError(cx, "the task was canceled", &value);
            break;
        case Reflect::TaskOutcome::Abandoned:
            ok = CanceledError(cx, "the task can never complete: what would complete it is gone",
                               &value);
            break;
    }
    ok = ok &&
         (resolve ? JS::ResolvePromise(cx, promise, value) : JS::RejectPromise(cx, promise, value));
    if (!ok) {
        core_.ReportPending("settling the promise of a task failed");
    }
}

void PromiseTable::Trace(JSTracer* trc) {
    for (auto& [id, promise] : pending_) {
        // The edge is passed by address so that a moving collector can update the stored pointer.
        JS::TraceEdge(trc, &promise, "task promise");
    }
}

// Promises still pending are dropped unsettled. Releasing the queue makes `lock()` fail in
// callbacks that run later.
void PromiseTable::Clear() {
    pending_.clear();
    queue_.reset();
}

}  // namespace Platform::Js::Wrap
