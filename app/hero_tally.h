#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Player {
class GetDamage;
}

namespace Quorvel::App {

// Follows the hero of the current battle for the runner's summary line: the distance it walked
// (world units, summed frame by frame), the damage reported to the script layer and the hit
// points the script layer answers for the hero (role attributes "hp" and "maxHp").
class HeroTally {
  public:
    HeroTally() = default;
    HeroTally(const HeroTally&) = delete;
    HeroTally& operator=(const HeroTally&) = delete;
    ~HeroTally();

    // Call after every tick.
    void Watch();
    double distance() const { return distance_; }
    int64_t damage() const { return damage_; }
    // The hero's hit points at the last Watch whose script layer answered "maxHp" above 0;
    // -1 before.
    int hp() const { return hp_; }
    // ", hero walked X units, took D damage" and, once the script layer answered,
    // ", hero hp H/M"; empty when no battle had a hero.
    std::string Summary() const;

  private:
    void Unwatch();
    void ListenToDamage();
    void ReadHitPoints();

    Platform::Ref<Platform::Entity> hero_;
    Platform::Ref<Player::GetDamage> damageSource_;
    glm::vec2 last_{0};
    bool sawHero_ = false;
    double distance_ = 0;
    int64_t damage_ = 0;
    int hp_ = -1;
    int maxHp_ = -1;
    Platform::Function<void(int)> onDamage_;
};

}  // namespace Quorvel::App
