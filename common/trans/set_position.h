#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::Trans {

// Keeps its object on a target transform, at once or by a frame-by-frame blend.
class SetPosition : public Platform::Component {
  public:
    // What to follow; empty (or destroyed) leaves the object where it is.
    Platform::Ref<Platform::Entity> target;
    // The share of the way to the target covered each frame, 0 to 1; 0 jumps there at once.
    float delay = 0;
    // The position written last.
    glm::vec3 pos{0};

    // Every frame while `target` is set: moves to the target's position, or blends towards it
    // by `delay` clamped to 0 to 1.
    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::Trans
