#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {
class MoveToTarget;
}
namespace Quorvel {
class Env;
}

namespace Quorvel::Enemy {

class Live;

// The enemy's chasing speed: the base speed of its monster record slowed down by the
// strongest slow-down on it. Added by Live when the enemy is made; it drives the chaser
// (MoveToTarget) on the same object: the hero as target, on while the enemy lives and is not
// held, cleared of slow-downs at every start of a life and at death.
class Move : public Platform::Component {
  public:
    // The chaser and the enemy on the same object, found when created.
    Platform::Ref<GamePlay::Func::MoveToTarget> moveToTarget;
    Platform::Ref<Live> enemyLive;
    // Active slow-downs, percent (30 = 30 % slower).
    std::vector<float> speedMods;
    Platform::Ref<Env> env;

    // The enemy's base speed, world units per second (0 without an enemy).
    float baseSpeed() const;
    // Writes the enemy's base speed and the chaser's speed, without the slow-downs; they
    // apply again at the next change of the list or the next life.
    void setBaseSpeed(float value);
    // The chaser's current speed, world units per second; none without a chaser.
    std::optional<float> moveSpeed() const;
    // Writes the chaser's speed; no value is refused (std::invalid_argument).
    void setMoveSpeed(std::optional<float> value);
    // The largest positive slow-down, as a fraction (0.3 for 30); 0 when there is none.
    float speedMod() const;

    // Adds a slow-down of `mod` percent and applies the speed.
    void AddSpeedMod(float mod);
    // Removes the first slow-down equal to `mod` (nothing when there is none) and applies the
    // speed.
    void RemoveSpeedMod(float mod);
    // Chaser speed := baseSpeed x (1 - speedMod), never below 0.
    void ApplySpeedMod();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnInitHandler(int id);
    void OnDeadHandler();
    void OnImmobilizeHandler(bool immobile);
    void SetChasing(bool on);

    Platform::Function<void(int)> onInit_;
    Platform::Function<void()> onDead_;
    Platform::Function<void(bool)> onImmobilize_;
};

}  // namespace Quorvel::Enemy
