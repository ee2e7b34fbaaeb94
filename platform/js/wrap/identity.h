#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Platform::Js::Wrap {

// One wrapper per C++ thing while both live, so identity (===) and expandos hold.
//  - Engine objects, by their liveness slot: the wrapper is kept alive while the object lives
//    (a script's expandos survive collections), except when the wrapper owns the object; once
//    the object is destroyed the entry goes with the next collection that finds the wrapper
//    unreachable.
//  - Everything else (plain instances, shared and boxed objects, live containers), by address,
//    each with its kind (the registered type, the container's TypeRef, a tag): weak, the entry
//    goes with its wrapper. One address can hold several things (a struct and its first
//    member), so a lookup picks among the wrappers known there.
// Entries are swept by the weak-pointer callback the binding registers.
class IdentityTable {
  public:
    JSObject* FindObject(const Ref<Object>& object);
    void AddObject(const Ref<Object>& object, JSObject* wrapper, bool ownedByWrapper);

    // The first wrapper known at `address` that `accept(wrapper, kind)` takes, or nullptr.
    template <class Accept>
    JSObject* Find(const void* address, Accept&& accept) {
        auto [begin, end] = others_.equal_range(address);
        for (auto it = begin; it != end; ++it) {
            JSObject* wrapper = it->second.wrapper;
            if (accept(wrapper, it->second.kind)) {
                return wrapper;
            }
        }
        return nullptr;
    }
    // Records `wrapper` for `address`; it replaces the one known there with the same kind.
    void Add(const void* address, const void* kind, JSObject* wrapper);

    // Traces the wrappers of live engine objects (the environment's root tracer).
    void Trace(JSTracer* trc);
    // Updates moved wrappers and drops entries whose wrapper was collected (weak callback).
    void Sweep(JSTracer* trc);
    void Clear();

  private:
    struct ObjectEntry {
        Ref<Object> object;
        bool ownedByWrapper = false;
        JS::Heap<JSObject*> wrapper;
    };
    struct Entry {
        const void* kind = nullptr;
        JS::Heap<JSObject*> wrapper;
    };

    std::unordered_map<uint64_t, ObjectEntry> objects_;
    std::unordered_multimap<const void*, Entry> others_;
};

}  // namespace Platform::Js::Wrap
