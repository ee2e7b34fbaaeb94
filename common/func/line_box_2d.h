#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::Func {

// Stretches `content` into a box from `head` to `tail` (a link between two points).
class LineBox2D : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> content;
    Platform::Ref<Platform::Entity> head;
    Platform::Ref<Platform::Entity> tail;
    // The box's width, world units.
    float thickness = 1;

    // While all three are set: places `content` halfway, its up direction along head to
    // tail, scaled to (thickness, length, its z scale), and activates it. With head and
    // tail on one point the length is 0 and the rotation stays as it was.
    void OnUpdate(float deltaTime) override;
    // Deactivates `content`.
    void OnDisable() override;
};

}  // namespace Common::Func
