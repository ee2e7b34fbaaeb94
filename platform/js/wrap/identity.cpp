#include "platform/js/wrap/identity.h"

#include <js/GCAPI.h>

namespace Platform::Js::Wrap {

JSObject* IdentityTable::FindObject(const Ref<Object>& object) {
    auto it = objects_.find(object.identity());
    return it == objects_.end() ? nullptr : it->second.wrapper.get();
}

void IdentityTable::AddObject(const Ref<Object>& object, JSObject* wrapper, bool ownedByWrapper) {
    ObjectEntry& entry = objects_[object.identity()];
    entry.object = object;
    entry.ownedByWrapper = ownedByWrapper;
    entry.wrapper = wrapper;
}

JSObject* IdentityTable::Find(const void* address, const void* kind) {
    auto it = others_.find(Key{address, kind});
    return it == others_.end() ? nullptr : it->second.get();
}

void IdentityTable::Add(const void* address, const void* kind, JSObject* wrapper) {
    others_[Key{address, kind}] = wrapper;
}

void IdentityTable::Trace(JSTracer* trc) {
    for (auto& [identity, entry] : objects_) {
        if (!entry.ownedByWrapper && entry.object) {
            JS::TraceEdge(trc, &entry.wrapper, "engine object wrapper");
        }
    }
}

namespace {

// Erases the entries whose wrapper (`wrapperOf(entry)`) is about to be finalized.
template <class Map, class WrapperOf>
void SweepEntries(JSTracer* trc, Map& map, WrapperOf wrapperOf) {
    for (auto it = map.begin(); it != map.end();) {
        if (JS_UpdateWeakPointerAfterGC(trc, &wrapperOf(it->second))) {
            ++it;
        } else {
            it = map.erase(it);
        }
    }
}

}  // namespace

void IdentityTable::Sweep(JSTracer* trc) {
    SweepEntries(
        trc, objects_, [](ObjectEntry & entry) -> auto& { return entry.wrapper; });
    SweepEntries(
        trc, others_, [](JS::Heap<JSObject*> & wrapper) -> auto& { return wrapper; });
}

void IdentityTable::Clear() {
    objects_.clear();
    others_.clear();
}

}  // namespace Platform::Js::Wrap
