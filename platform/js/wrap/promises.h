#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/reflect/dynamic.h"
#include "platform/reflect/type_ref.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

class Binding;

// Platform::Task results as Promises. The promise is kept (traced) by the environment until it
// is settled; the task's end is only noted when it happens (it may come at any moment, even
// from a destructor running in a collection) and the promise is settled at the start of the
// next tick: resolved with the converted result, rejected with an Error carrying the failure's
// message (and `nativeType`), or, for a canceled task or one that can never end, with an Error
// named "CanceledError". A task ending after the environment is gone touches nothing.
class PromiseTable {
  public:
    PromiseTable(EnvCore& core, Binding& binding);

    // The promise for the task at `task` (a TypeRef of kind Task) into `out`: a new one, or the
    // pending one of the same task (a task field read again, another copy of the task). Throws
    // ScriptError on failure.
    void PromiseFor(const void* task, const Reflect::TypeRef& type, JS::MutableHandleValue out);
    // Settles the promises of the tasks that ended since the last call.
    void SettleEnded();

    void Trace(JSTracer* trc);
    void Clear();

  private:
    struct Ended {
        uint64_t id;
        Reflect::TaskOutcome outcome;
        const Reflect::TypeRef* type;  // the result's
        Reflect::Dynamic value;
        std::exception_ptr error;
    };
    struct Queue {
        std::vector<Ended> ended;
        // The pending promise of each task being observed, by the task's identity (TaskOps):
        // the task has one waiter, so a task met again gives the promise it already has.
        std::unordered_map<const void*, uint64_t> observed;
    };

    void Settle(JS::HandleObject promise, Ended& ended);

    EnvCore& core_;
    Binding& binding_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, JS::Heap<JSObject*>> pending_;
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

}  // namespace Platform::Js::Wrap
