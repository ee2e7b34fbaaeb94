#include "common/object_pool/live_object.h"

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace Common::ObjectPool {

bool IsLive(const Platform::Object* object) {
    if (!object) {
        return false;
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
