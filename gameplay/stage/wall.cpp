/*
 * Keeps an arena rectangle and its four edge objects in step with the object's position. Creation,
 * SetSize and the resize steps of Shrink all end in SizeChange, which works out the corner of
 * `rect` again, places the walls and tells the listeners. Shrink hands its work to the world's
 * tween system and keeps the tweens in `tweens`, so that a new shrink or the component's
 * destruction can end them.
 */
#include "gameplay/stage/wall.h"

#include "common/utils/camera_view.h"
#include "common/utils/gizmos.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace Quorvel::Func {
namespace {

void Place(const Platform::Ref<Platform::Entity>& wall, const glm::vec3& position, float length) {
    if (Platform::Entity* e = wall.get()) {
        // The length goes into the local x scale for all four walls, so the left and right ones
        // stand upright only if their own rotation turns them.
        e->transform().setLocalScale({length, 1, 1});
        e->transform().setPosition(position);
    }
}

}  // namespace

void Wall::OnCreate() {
    if (const Platform::Camera* camera = Platform::Camera::main(world())) {
        const auto& screen = world().GetSystem<Platform::Screen>();
        const glm::vec2 pixels(static_cast<float>(screen.width()),
                               static_cast<float>(screen.height()));
        const glm::vec3 size = Common::Utils::GetCameraViewWorldBounds(*camera, pixels).size;
        worldSizeInViewExtends = glm::vec2(size) / 2.0f;
    }
    SizeChange();
}

void Wall::OnDestroy() {
    OnSizeChange.Clear();
    // The resize tween's callbacks capture `this`, so they must not run once the component is
    // gone.
    tweens.KillAll();
}

void Wall::SizeChange() {
    const glm::vec3 center = transform().position();
    // With the centre at x 10 and a width of 8, the corner lands at x 6.
    rect.x = center.x - rect.width / 2;
    rect.y = center.y - rect.height / 2;
    Place(up, {center.x, rect.yMax(), 0}, rect.width);
    Place(down, {center.x, rect.yMin(), 0}, rect.width);
    Place(left, {rect.xMin(), center.y, 0}, rect.height);
    Place(right, {rect.xMax(), center.y, 0}, rect.height);
    OnSizeChange.Invoke();
}

void Wall::SetSize(const glm::vec3& pos, const glm::vec2& size) {
    transform().setPosition(pos);
    rect.width = size.x;
    rect.height = size.y;
    SizeChange();
}

void Wall::Shrink(const glm::vec3& pos, const glm::vec2& size) {
    if (shrinkDuration == 0) {
        return;
    }
    // Otherwise the old and new tweens would both write the position and the size.
    tweens.KillAll();
    auto& system = world().GetSystem<Platform::TweenSystem>();
    // This tween changes only the transform; `rect` follows when the resize below calls
    // SizeChange.
    tweens.Add(&system.Move(transform(), pos, shrinkDuration));
    tweens.Add(&system
                    .To<glm::vec2>([this] { return rect.size(); },
                                   [this](const glm::vec2& s) {
                                       rect.width = s.x;
                                       rect.height = s.y;
                                       SizeChange();
                                   },
                                   size, shrinkDuration)
                    .SetTarget(this));
}

void Wall::OnDrawGizmos() const {
    Common::Utils::GizmosRect(rect, Platform::Color(0, 1, 0, 1));
}

}  // namespace Quorvel::Func
