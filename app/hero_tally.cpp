#include "app/hero_tally.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "gameplay/hub/env.h"
#include "gameplay/player/get_damage.h"

namespace Quorvel::App {

HeroTally::~HeroTally() {
    Unwatch();
}

void HeroTally::Watch() {
    Env* env = Env::ins();
    Platform::Entity* hero = env ? env->player.get() : nullptr;
    if (!hero) {
        return;
    }
    glm::vec2 at(hero->transform().position());
    if (hero_.get() != hero) {
        Unwatch();
        hero_ = hero;
        sawHero_ = true;
        last_ = at;
        damageSource_ = hero->GetComponent<Player::GetDamage>();
        onDamage_ = [this](int points) { damage_ += points; };
        if (Player::GetDamage* source = damageSource_.get()) {
            source->OnDamage.Add(onDamage_);
        }
        return;
    }
    distance_ += glm::length(at - last_);
    last_ = at;
}

void HeroTally::Unwatch() {
    if (Player::GetDamage* source = damageSource_.get()) {
        source->OnDamage.Remove(onDamage_);
    }
    damageSource_ = nullptr;
    hero_ = nullptr;
}

std::string HeroTally::Summary() const {
    if (!sawHero_) {
        return {};
    }
    return fmt::format(", hero walked {:.1f} units, took {} damage", distance_, damage_);
}

}  // namespace Quorvel::App
