/*
 * Maps C++ things to their wrappers in two tables, one keyed by engine object identity and one by
 * address and kind. During a collection Trace marks the wrappers that must stay, and Sweep then
 * updates moved ones and drops dead ones.
 */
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

void IdentityTable::Add(const void* address, const void* kind, JSObject* wrapper) {
    auto [begin, end] = others_.equal_range(address);
    for (auto it = begin; it != end; ++it) {
        if (it->second.kind == kind) {
            // Replacing in place keeps one entry per address and kind, so a lookup cannot return
            // the older wrapper.
            it->second.wrapper = wrapper;
            return;
        }
    }
    Entry& entry = others_.emplace(address, Entry())->second;
    entry.kind = kind;
    entry.wrapper = wrapper;
}

void IdentityTable::Trace(JSTracer* trc) {
    for (auto& [identity, entry] : objects_) {
        // A wrapper that owns its object is left out: each would keep the other alive and neither
        // could be collected.
        if (!entry.ownedByWrapper && entry.object) {
            JS::TraceEdge(trc, &entry.wrapper, "engine object wrapper");
        }
    }
}

void IdentityTable::Sweep(JSTracer* trc) {
    for (auto it = objects_.begin(); it != objects_.end();) {
        // Erasing yields the next iterator, so the loop advances either way.
        it = JS_UpdateWeakPointerAfterGC(trc, &it->second.wrapper) ? std::next(it)
                                                                   : objects_.erase(it);
    }
    for (auto it = others_.begin(); it != others_.end();) {
        it = JS_UpdateWeakPointerAfterGC(trc, &it->second.wrapper) ? std::next(it)
                                                                   : others_.erase(it);
    }
}

void IdentityTable::Clear() {
    objects_.clear();
    others_.clear();
}

}  // namespace Platform::Js::Wrap
