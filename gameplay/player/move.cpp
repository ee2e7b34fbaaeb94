/*
 * Turns the controller's direction into body velocity on every fixed step and derives facing,
 * animation and movement events from it. OnFixedUpdate sets the order: velocity first, then
 * mirroring, animation state, distance, the moving flag, the stop count and last the stick and
 * reverse timers. Facing, animation and the moving flag follow the input while distance follows
 * the body's velocity, so a stuck hero with a held direction counts as moving but covers no
 * distance. Without the hub fetched in OnCreate a step does nothing.
 */
#include "gameplay/player/move.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "gameplay/hub/env.h"
#include "gameplay/player/controller.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Player {
namespace {

const std::string kIdleState = "idle";
const std::string kMoveState = "move";

}  // namespace

void Move::AddStickTime(float seconds) {
    float added = stickTimeReduceRate * seconds;
    // The old value is compared, not the sum: at a rate of 1, adding 1 s to 0.5 gives 1.5, and a
    // further 1 s changes nothing.
    if (stickTime < added) {
        stickTime += added;
    }
}

float Move::moveSpeed() const {
    // An active cannotStop only masks the stick; stickTime still runs down in OnFixedUpdate.
    if (stickTime > 0 && !cannotStop.isActive()) {
        return 0;
    }
    JsTool* tool = JsTool::ins();
    if (!tool) {
        if (!warnedNoScripts_) {
            warnedNoScripts_ = true;
            Platform::Log::Error(
                "Player.Move: no script environment for the hero's \"moveSpeed\"; the hero "
                "stands until the script layer is up");
        }
        return 0;
    }
    float speed = tool->GetRoleAttr("moveSpeed");
    if (reverseTime > 0 && !cannotReverse.isActive()) {
        return -speed;
    }
    return speed;
}

void Move::setIsMoving(bool value) {
    if (value == _isMoving) {
        return;
    }
    _isMoving = value;
    if (value) {
        if (env) {
            env->gameEvent.PlayerStartMove.Trigger();
        }
        return;
    }
    stopCount = 1;
    if (env) {
        env->gameEvent.PlayerStopMove.Trigger();
    }
}

void Move::OnCreate() {
    env = Env::ins();
    if (!env) {
        Platform::Log::Error("Player.Move: no battle hub (Env) when the hero was created");
    }
    if (!rigidbody2d) {
        rigidbody2d = entity().GetComponent<Platform::Rigidbody2D>();
    }
}

void Move::OnFixedUpdate(float fixedDeltaTime) {
    Env* hub = env.get();
    if (!hub) {
        return;
    }
    const Controller* controller = hub->controller.get();
    if (!controller && !warnedNoController_) {
        warnedNoController_ = true;
        Platform::Log::Error("Player.Move: the battle hub has no controller; the hero stands");
    }
    ctrlDir = controller ? controller->ControlDir() : glm::vec2(0);
    float rate = controller ? controller->SpeedRate() : 1;
    Platform::Rigidbody2D* body = rigidbody2d.get();
    if (body) {
        body->setVelocity(ctrlDir * moveSpeed() * rate);
    }
    if (ctrlDir.x != 0) {
        Face(ctrlDir.x);
    }
    bool moving = !Controller::IsZero(ctrlDir);
    TryPlay(moving ? kMoveState : kIdleState);
    if (body) {
        CountDistance(fixedDeltaTime);
    }
    setIsMoving(moving);
    if (!_isMoving) {
        CountStop(fixedDeltaTime);
    }
    // Both timers drop after the velocity was set, so whatever is left of them holds for this
    // whole step.
    if (stickTime > 0) {
        stickTime -= fixedDeltaTime;
    }
    if (reverseTime > 0) {
        reverseTime -= fixedDeltaTime;
    }
}

void Move::Face(float x) {
    env->characterFacing = x > 0 ? -1 : 1;
    Common::Animation::ClipPlayerByName* animation = ani.get();
    if (!animation) {
        return;
    }
    Platform::Transform& avatar = animation->transform();
    scale = avatar.localScale();
    // The absolute value keeps the avatar's size and makes repeated calls for one side harmless:
    // -2 with facing 1 gives 2, and 2 stays 2.
    scale.x = std::fabs(scale.x) * static_cast<float>(env->characterFacing);
    avatar.setLocalScale(scale);
}

void Move::TryPlay(const std::string& state) {
    Common::Animation::ClipPlayerByName* animation = ani.get();
    if (animation && animation->dic.contains(state)) {
        animation->Play(state);
    }
}

void Move::CountDistance(float fixedDeltaTime) {
    // At speed 6 with steps of 0.1 s, 1 falls to 0.4 and then to -0.2, which raises the event.
    moveDistance -= glm::length(rigidbody2d->velocity()) * fixedDeltaTime;
    if (moveDistance <= 0) {
        // The overshoot is dropped: every unit counts from a fresh 1.
        moveDistance = 1;
        env->gameEvent.PlayerMovePerUnit.Trigger();
    }
}

void Move::CountStop(float fixedDeltaTime) {
    stopCount -= fixedDeltaTime;
    if (stopCount <= 0) {
        stopCount = 1;
        env->gameEvent.PlayerStop1Sec.Trigger();
    }
}

void Move::OnDisable() {
    // Without this the body would keep the velocity of the last fixed step.
    if (Platform::Rigidbody2D* body = rigidbody2d.get()) {
        body->setVelocity(glm::vec2(0));
    }
}

}  // namespace Quorvel::Player
