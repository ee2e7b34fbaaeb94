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
//  - Everything else (plain instances, shared and boxed objects, live containers), by address
//    and kind (the registered type, or the container's TypeRef): weak, the entry goes with its
//    wrapper.
// Entries are swept by the weak-pointer callback the binding registers.
class IdentityTable {
  public:
    JSObject* FindObject(const Ref<Object>& object);
    void AddObject(const Ref<Object>& object, JSObject* wrapper, bool ownedByWrapper);
    JSObject* Find(const void* address, const void* kind);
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
    struct Key {
        const void* address;
        const void* kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>{}(key.address) * 31 + std::hash<const void*>{}(key.kind);
        }
    };

    std::unordered_map<uint64_t, ObjectEntry> objects_;
    std::unordered_map<Key, JS::Heap<JSObject*>, KeyHash> others_;
};

}  // namespace Platform::Js::Wrap
