#include "common/object_pool/live_object.h"

#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace Common::ObjectPool {

bool IsLive(const Platform::Object* object) {
    if (!object) {
        return false;
    }
    // Most pooled objects are entities: an exact type test is much cheaper than a cast.
    if (typeid(*object) == typeid(Platform::Entity)) {
        return !static_cast<const Platform::Entity*>(object)->destroying();
    }
    if (const auto* entity = dynamic_cast<const Platform::Entity*>(object)) {
        return !entity->destroying();
    }
    if (const auto* component = dynamic_cast<const Platform::Component*>(object)) {
        return !component->destroying();
    }
    return true;
}

}  // namespace Common::ObjectPool
