/*
 * Flies an object in a straight line and, for inserting flights, tips it into the ground at the
 * end. Direct, DirectSpin and Target finish in Drop; DirectNotInsert finishes in DropNotInsert,
 * which raises OnInserting alone. These flights first kill the object's running tweens, because
 * flight, spin and drop drive the same transform. _isInserted stays false from the start of a
 * flight until the drop's rotation completes.
 */
#include "gameplay/move/move_insert_ground.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/utils/geometry.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace GamePlay::Func {
namespace {

constexpr float kFlightZ = -0.5f;
constexpr float kSpinLead = 0.05f;  // the spin ends this long before the flight

Platform::TweenSystem& Tweens(Platform::Component& c) {
    return c.world().GetSystem<Platform::TweenSystem>();
}

// Turns `transform` so that its up axis points along `up`; a zero vector leaves it as it is.
void PointUpAlong(Platform::Transform& transform, const glm::vec3& up) {
    const float length = glm::length(up);
    if (!(length > 1e-5f)) {
        return;
    }
    const glm::vec3 to = up / length;
    const glm::vec3 from(0, 1, 0);
    const float cosine = glm::dot(from, to);
    // Here 1 + cosine and the cross product are both close to zero, which would leave the general
    // formula below nothing to normalize.
    if (cosine < -1 + 1e-6f) {  // straight down: half a turn in the plane of the game
        transform.setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
        return;
    }
    // For to = (1, 0, 0) the cosine is 0 and the axis (0, 0, -1), which gives a turn of -90
    // degrees about z.
    const glm::vec3 axis = glm::cross(from, to);
    // The shortest turn from `from` to `to`: the half-angle quaternion built from both.
    transform.setRotation(glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z)));
}

// Also clears the tilt of an earlier Drop, which a flight that skips PointUpAlong would otherwise
// keep.
void ZeroTilt(Platform::Transform& transform) {
    glm::vec3 euler = transform.localEulerAngles();
    euler.x = 0;
    euler.y = 0;
    transform.setLocalEulerAngles(euler);
}

void SetZ(Platform::Transform& transform, float z) {
    glm::vec3 position = transform.position();
    position.z = z;
    transform.setPosition(position);
}

}  // namespace

void MoveInsertGround::Kill() {
    Tweens(*this).Kill(entity());
}

void MoveInsertGround::Fly(const glm::vec3& dir, float time, bool insert) {
    _isInserted = false;
    Kill();
    if (insert) {
        PointUpAlong(transform(), -dir);
    }
    SetZ(transform(), insert ? kFlightZ : 0);
    ZeroTilt(transform());
    // Read after SetZ, so a flat dir keeps the flight height. The length of dir scales the
    // distance: a unit dir at speed 10 for 0.5 s covers 5 units.
    const glm::vec3 end = transform().position() + dir * speed * time;
    Tweens(*this)
        .Move(transform(), end, time)
        .SetEase(Platform::Ease::Linear)
        .OnComplete(insert
                        ? Platform::Function<void()>::Bind(this, &MoveInsertGround::Drop)
                        : Platform::Function<void()>::Bind(this, &MoveInsertGround::DropNotInsert));
}

void MoveInsertGround::Direct(const glm::vec3& dir, float time) {
    Fly(dir, time, true);
}

void MoveInsertGround::DirectNotInsert(const glm::vec3& dir, float time) {
    Fly(dir, time, false);
}

void MoveInsertGround::DirectSpin(const glm::vec3& dir, float time, const Platform::Value&) {
    _isInserted = false;
    Direct(dir, time);
    // Rounded half to even; a negative time still spins once rather than dividing by zero.
    const int loops =
        std::max(1, Platform::WrapAdd(Platform::TruncateToInt(std::nearbyint(time)), 1));
    // For time 1.05 there are 2 loops of (1.05 - 0.05) / 2 = 0.5 s each, and dropTime below
    // becomes 0.125 s.
    const float turn = (time - kSpinLead) / static_cast<float>(loops);
    if (dir.x != 0) {
        const float sign = dir.x > 0 ? 1.0f : -1.0f;
        Tweens(*this)
            .LocalRotate(transform(), {0, 0, sign * -360}, turn, Platform::RotateMode::Direct)
            .SetRelative()
            .SetLoops(loops, Platform::LoopMode::Restart)
            .SetEase(Platform::Ease::Linear);
    }
    dropTime = turn * 0.25f;
}

void MoveInsertGround::Target(const glm::vec3& targetPos) {
    // The speed divides the distance below, and the negated test also catches NaN. Returning
    // before Kill leaves a flight already under way untouched.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Platform::Log::ErrorF(
            "MoveInsertGround.Target: '{}' cannot fly at speed {}; give it a speed above 0",
            entity().name(), speed);
        return;
    }
    _isInserted = false;
    Kill();
    const glm::vec3 d = targetPos - transform().position();
    PointUpAlong(transform(), -d);
    ZeroTilt(transform());
    Tweens(*this)
        .Move(transform(), {targetPos.x, targetPos.y, kFlightZ}, glm::length(d) / speed)
        .SetEase(Platform::Ease::Linear)
        .OnComplete(Platform::Function<void()>::Bind(this, &MoveInsertGround::Drop));
}

// Raises the object to flight height on the spot while turning its down axis towards the target: a
// target straight to the right gives 90 degrees.
void MoveInsertGround::Up(const glm::vec3& targetPos, float duration) {
    _isInserted = false;
    const glm::vec3 position = transform().position();
    const float angle =
        Common::Utils::VectorAngle({0, -1}, glm::vec2(targetPos) - glm::vec2(position));
    auto& tweens = Tweens(*this);
    tweens.LocalRotate(transform(), {0, 0, angle}, duration).SetEase(Platform::Ease::Linear);
    tweens.Move(transform(), {position.x, position.y, kFlightZ}, duration)
        .SetEase(Platform::Ease::Linear);
}

void MoveInsertGround::Drop() {
    Kill();
    OnInserting.Invoke();
    // Read after OnInserting, so the object sinks where a listener may have moved it.
    const glm::vec3 position = transform().position();
    auto& tweens = Tweens(*this);
    tweens.LocalRotate(transform(), {-45, 0, 0}, dropTime)
        .SetEase(Platform::Ease::Linear)
        .OnComplete([this] {
            // Set before the event, so that listeners already see the object as inserted.
            _isInserted = true;
            OnInserted.Invoke();
        });
    tweens.Move(transform(), {position.x, position.y, dropOffset + 1}, dropTime)
        .SetEase(Platform::Ease::Linear);
}

void MoveInsertGround::DropNotInsert() {
    Kill();
    OnInserting.Invoke();
}

void MoveInsertGround::OnDisable() {
    Kill();
}

void MoveInsertGround::OnDestroy() {
    OnInserted.Clear();
    OnInserting.Clear();
}

}  // namespace GamePlay::Func
