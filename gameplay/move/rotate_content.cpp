/*
 * Builds a ring from child transforms and animates it with two tweens: one turns a slot to its
 * angle, the other moves its outer part away from the centre. Adding, binding and removing all end
 * in ResetAngle, which reads the current children and works out each angle anew. OnCreate must
 * have filled rotateFunc before that, as the turning goes through the action for the chosen axis.
 */
#include "gameplay/move/rotate_content.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace GamePlay::Func {
namespace {

using Common::Func::ENUM_ASIX;

constexpr float kSpreadSeconds = 0.25f;
constexpr float kReachSeconds = 0.5f;

// Builds the action for one axis; `axis` indexes the Euler vector, 0 for x, 1 for y and 2 for z.
RotateContent::RotateAction RotateOn(int axis) {
    return [axis](Platform::Transform* trans, float angle, float duration) {
        if (!trans) {
            return;
        }
        auto& tweens = trans->entity().world().GetSystem<Platform::TweenSystem>();
        // A slot may still be turning to its place in the previous ring; without the kill, two
        // rotation tweens would work on it at once.
        tweens.Kill(trans->entity());
        glm::vec3 end(0);
        end[axis] = angle;
        tweens.LocalRotate(*trans, end, duration, Platform::RotateMode::Shortest);
    };
}

// The SetPosition of `rotObj`, or nullptr after logging what is missing.
Common::Trans::SetPosition* Follower(Platform::Entity* rotObj, const char* operation) {
    auto* follower = rotObj ? rotObj->GetComponent<Common::Trans::SetPosition>() : nullptr;
    if (!follower) {
        Platform::Log::ErrorF(
            "RotateContent.{}: '{}' has no Common.Trans.SetPosition to follow the slot; add one",
            operation, rotObj ? rotObj->name() : std::string("nothing"));
    }
    return follower;
}

}  // namespace

void RotateContent::OnCreate() {
    rotateFunc[ENUM_ASIX::X] = RotateOn(0);
    rotateFunc[ENUM_ASIX::Y] = RotateOn(1);
    rotateFunc[ENUM_ASIX::Z] = RotateOn(2);
}

void RotateContent::ResetAngle() {
    const std::vector<Platform::Transform*> slots = transform().children();
    const RotateAction rotate = rotateFunc.Get(asix);
    // An axis with no action leaves the slots where they are.
    if (slots.empty() || !rotate) {
        return;
    }
    // Integer division: 3 slots give 120, so the angles are 0, -120 and -240. With 7 slots q is 51
    // and the last stands at -306, leaving a gap of 54 degrees before the first instead of 51.
    const int q = 360 / static_cast<int>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        rotate(slots[i], static_cast<float>(-static_cast<int>(i) * q), kSpreadSeconds);
    }
}

RotateContent::Obj RotateContent::NewSlot(bool withPoint) {
    Platform::Entity* sub = world().CreateEntity("sub", &entity());
    Platform::Entity* point = withPoint ? world().CreateEntity("point", sub) : nullptr;
    // With a radius of 0 or less no tween starts and the slot stays at the centre.
    if (radius > 0) {
        Platform::Entity* outer = point ? point : sub;
        world().GetSystem<Platform::TweenSystem>().LocalMoveY(outer->transform(), radius,
                                                              kReachSeconds);
    }
    return {sub, point};
}

RotateContent::Obj RotateContent::Add() {
    Obj slot = NewSlot(true);
    entity().SetActive(true);
    // Spreads after the new slot has become a child, so that it is counted; the older slots move
    // closer together to make room.
    ResetAngle();
    return slot;
}

void RotateContent::BindSetPostion(Platform::Entity* rotObj) {
    // Checked before NewSlot, so that a failed bind leaves no empty slot in the ring.
    Common::Trans::SetPosition* follower = Follower(rotObj, "BindSetPostion");
    if (!follower) {
        return;
    }
    Obj slot = NewSlot(true);
    follower->setEnabled(true);
    follower->target = slot.point;
    ResetAngle();
}

void RotateContent::BindSetPostion2(Platform::Entity* rotObj) {
    Common::Trans::SetPosition* follower = Follower(rotObj, "BindSetPostion2");
    if (!follower) {
        return;
    }
    follower->target = NewSlot(false).sub;
    ResetAngle();
}

void RotateContent::Remove(const Obj& obj) {
    if (Platform::Entity* sub = obj.sub.get()) {
        // Destroyed at once, so that the child count and the spread below no longer include it. A
        // slot that is already gone skips this, and the rest still runs.
        world().DestroyImmediate(sub);
    }
    entity().SetActive(transform().childCount() > 0);
    ResetAngle();
}

void RotateContent::CleanChild() {
    // Destruction waits for the end of the frame, so the child list does not shrink under this
    // loop. The active state of this object is not touched.
    for (Platform::Transform* child : transform().children()) {
        world().Destroy(&child->entity());
    }
}

}  // namespace GamePlay::Func
