#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::Trans {

// Makes its object follow `target`'s world position, at once or blended frame by frame.
class SetPosition : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> target;
    // 0: take the target's position; otherwise the share (clamped to 0..1) of the way to it
    // moved each frame.
    float delay = 0;
    // The position set in the last frame.
    glm::vec3 pos{0};

    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::Trans
