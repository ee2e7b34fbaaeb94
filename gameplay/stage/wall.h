#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/utils/tweens_collector.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/rect.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Func {

// The arena rectangle, centred on its own object, and the four wall objects placed on its
// edges. The battle hub keeps it and clamps its rectangles to `rect` on every OnSizeChange.
class Wall : public Platform::Component {
  public:
    // The four wall objects (settings). A wall left empty is skipped.
    Platform::Ref<Platform::Entity> up;
    Platform::Ref<Platform::Entity> down;
    Platform::Ref<Platform::Entity> left;
    Platform::Ref<Platform::Entity> right;
    // Seconds a Shrink takes; 0 turns Shrink off (settings).
    float shrinkDuration = 0;
    // The arena in world units; its size comes from the settings, its corner follows the wall
    // object's position at every SizeChange.
    Platform::Rect rect;
    // Fired at the end of every SizeChange.
    Platform::Delegate<void()> OnSizeChange;
    // Half the world size of the main camera's view, measured when the component is created
    // (zero without a main camera).
    glm::vec2 worldSizeInViewExtends{0};
    // The running shrink tweens.
    Common::TweensCollector tweens;

    // Centres `rect` on the object's (x, y), scales the walls to its width (up, down) and height
    // (left, right), places them on its edges at z 0, then fires OnSizeChange.
    void SizeChange();
    // Moves the wall object to `pos`, gives `rect` the size `size` (world units), then
    // SizeChange.
    void SetSize(const glm::vec3& pos, const glm::vec2& size);
    // Over shrinkDuration seconds of game time (default easing), moves the wall object to `pos`
    // and resizes `rect` to `size`, running SizeChange at every step of the resize; replaces a
    // running shrink. Does nothing while shrinkDuration is 0.
    void Shrink(const glm::vec3& pos, const glm::vec2& size);

    // Draws the outline of `rect` in green; an editor aid, never drawn by the game.
    QUORVEL_HIDDEN void OnDrawGizmos() const;

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Quorvel::Func
