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
// (world units, summed frame by frame) and the damage reported to the script layer.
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
    // ", hero walked X units, took D damage", or empty when no battle had a hero.
    std::string Summary() const;

  private:
    void Unwatch();

    Platform::Ref<Platform::Entity> hero_;
    Platform::Ref<Player::GetDamage> damageSource_;
    glm::vec2 last_{0};
    bool sawHero_ = false;
    double distance_ = 0;
    int64_t damage_ = 0;
    Platform::Function<void(int)> onDamage_;
};

}  // namespace Quorvel::App
