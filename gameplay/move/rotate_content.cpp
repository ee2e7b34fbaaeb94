#include "gameplay/move/rotate_content.h"

#include <vector>

#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace GamePlay::Func {
namespace {

using Common::Func::ENUM_ASIX;

constexpr float kSpreadSeconds = 0.25f;
constexpr float kReachSeconds = 0.5f;

RotateContent::RotateAction RotateOn(int axis) {
    return [axis](Platform::Transform* trans, float angle, float duration) {
        if (!trans) {
            return;
        }
        auto& tweens = trans->entity().world().GetSystem<Platform::TweenSystem>();
        tweens.Kill(trans->entity());
        glm::vec3 end(0);
        end[axis] = angle;
        tweens.LocalRotate(*trans, end, duration, Platform::RotateMode::Shortest);
    };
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
    if (slots.empty() || !rotate) {
        return;
    }
    const int q = 360 / static_cast<int>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        rotate(slots[i], static_cast<float>(-static_cast<int>(i) * q), kSpreadSeconds);
    }
}

RotateContent::Obj RotateContent::Add() {
    Platform::Entity* sub = world().CreateEntity("sub", &entity());
    Platform::Entity* point = world().CreateEntity("point", sub);
    entity().SetActive(true);
    if (radius > 0) {
        world().GetSystem<Platform::TweenSystem>().LocalMoveY(point->transform(), radius,
                                                              kReachSeconds);
    }
    ResetAngle();
    return {sub, point};
}

void RotateContent::Remove(const Obj& obj) {
    if (Platform::Entity* sub = obj.sub.get()) {
        world().DestroyImmediate(sub);
    }
    entity().SetActive(transform().childCount() > 0);
    ResetAngle();
}

void RotateContent::CleanChild() {
    for (Platform::Transform* child : transform().children()) {
        world().Destroy(&child->entity());
    }
}

}  // namespace GamePlay::Func
