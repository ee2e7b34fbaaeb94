/*
 * Turns the controller's direction into an angle on one local rotation axis. OnCreate builds
 * UpdateFunc for that axis; OnUpdate calls it to refresh Angle, then writes Angle to the
 * transform.
 */
#include "gameplay/facing/update_with_ctrl_dir.h"

#include <glm/vec2.hpp>

#include "common/utils/geometry.h"
#include "gameplay/hub/env.h"
#include "gameplay/player/controller.h"
#include "platform/core/log.h"

namespace Quorvel::Func {

void UpdateWithCtrlDir::OnCreate() {
    if (Env* env = Env::ins()) {
        Ctrl = env->controller;
    } else {
        Platform::Log::Error("UpdateWithCtrlDir: no battle hub (Quorvel::Env) exists");
    }
    Angle = transform().localEulerAngles();
    // Copied into the function below, so changing `asix` later does not move the output to another
    // axis.
    int axis = static_cast<int>(asix);
    // A script may keep a copy of UpdateFunc: once the component is destroyed it does nothing.
    UpdateFunc = [self = Platform::Ref<UpdateWithCtrlDir>(this), axis] {
        if (UpdateWithCtrlDir* updater = self.get()) {
            updater->WriteAngle(axis);
        }
    };
}

void UpdateWithCtrlDir::OnUpdate(float) {
    const Player::Controller* controller = Ctrl.get();
    if (!controller) {
        return;
    }
    glm::vec2 dir = controller->ControlDir();
    // A zero vector has no direction to measure.
    if (dir.x == 0 && dir.y == 0) {
        return;
    }
    if (UpdateFunc) {
        UpdateFunc();
    }
    transform().setLocalEulerAngles(Angle);
}

void UpdateWithCtrlDir::WriteAngle(int axis) {
    glm::vec2 dir = Ctrl->ControlDir();
    // Input to the left, (-1, 0), is 90 degrees counter-clockwise from up; with an Offset of 10
    // the axis gets 100.
    Angle[axis] = Common::Utils::VectorAngle(glm::vec2(0, 1), dir) + Offset;
}

}  // namespace Quorvel::Func
