#pragma once

#include "common/func/object_collector.h"
#include "platform/core/entity.h"

namespace Quorvel::Item {

// The part of type T that the ObjectCollector of `object` lists, or nothing without a collector
// or such a part. A pooled copy's collector may still list the template's part: the copy's own
// part (on `object` or above it) then takes its place, so that a touch never reaches the
// template.
template <class T>
T* CollectedPart(Platform::Entity& object) {
    auto* collector = object.GetComponent<Common::Func::ObjectCollector>();
    T* found = collector ? collector->GetObj<T>() : nullptr;
    if (!found) {
        return nullptr;
    }
    const Platform::Transform& at = found->entity().transform();
    if (object.transform().IsChildOf(at) || at.IsChildOf(object.transform())) {
        return found;
    }
    return object.GetComponentInParent<T>();
}

}  // namespace Quorvel::Item
