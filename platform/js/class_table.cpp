/*
 * Builds class objects lazily: Register stores a builder, the first Get runs it and keeps the
 * object, and Trace reports the kept objects to the collector.
 */
#include "platform/js/class_table.h"

namespace Platform::Js {

void ClassTable::Register(std::type_index type, Builder builder) {
    entries_[type].builder = std::move(builder);
}

bool ClassTable::IsBuilt(std::type_index type) const {
    auto it = entries_.find(type);
    return it != entries_.end() && it->second.object;
}

JSObject* ClassTable::Get(std::type_index type) {
    auto it = entries_.find(type);
    if (it == entries_.end()) {
        return nullptr;
    }
    if (!it->second.object) {
        // The builder may register further types, so keep no iterator across it.
        Builder builder = it->second.builder;
        JSObject* built = builder(core_);
        if (!built) {
            return nullptr;
        }
        entries_[type].object = built;
        return built;
    }
    return it->second.object;
}

// Passes the field itself, so a moving collection can update it.
void ClassTable::Trace(JSTracer* trc) {
    for (auto& [type, entry] : entries_) {
        JS::TraceEdge(trc, &entry.object, "class object");
    }
}

}  // namespace Platform::Js
