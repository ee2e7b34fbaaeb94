/*
 * Implements the parts of a component that reach its entity and world, and its copying.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/entity.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"

namespace Platform {

Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), hooks_(other.hooks_), enabled_(other.enabled_) {}

Transform& Component::transform() const {
    return entity_->transform();
}

World& Component::world() const {
    return entity_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Without an entity, or during destruction, only the flag changes. The flag is stored before
    // the world re-evaluates whether the component runs.
    if (entity_ && !destroying_) {
        entity_->world().UpdateRunning(*this);
    }
}

std::string Component::typeName() const {
    return ReadableTypeName(typeid(*this));
}

}  // namespace Platform
