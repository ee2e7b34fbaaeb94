/*
 * Follows the current hero from tick to tick and sums up its walking and damage over the run.
 * Watch detects a new hero, moves the damage listener to it and restarts the position from which
 * steps are measured; on later ticks it adds the step and refreshes the hit points. The totals
 * carry on from one hero to the next.
 */
#include "app/hero_tally.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "gameplay/hub/env.h"
#include "gameplay/player/get_damage.h"
#include "platform/core/checked.h"
#include "script_host/tool/js_tool.h"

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
    // The conversion to vec2 drops z, so distance is measured in the x-y plane.
    glm::vec2 at(hero->transform().position());
    if (hero_.get() != hero) {
        // Comes before damageSource_ and onDamage_ are replaced, since it needs both to remove the
        // old listener.
        Unwatch();
        hero_ = hero;
        sawHero_ = true;
        // Starting at the new hero's own position keeps the gap between two heroes out of the
        // distance.
        last_ = at;
        damageSource_ = hero->GetComponent<Player::GetDamage>();
        onDamage_ = [this](int points) { damage_ += points; };
        ListenToDamage();
        ReadHitPoints();
        return;
    }
    // Example: a move from (0, 0) to (3, 4) adds 5.
    distance_ += glm::length(at - last_);
    last_ = at;
    ListenToDamage();
    ReadHitPoints();
}

void HeroTally::ListenToDamage() {
    // The script layer assigns OnDamage, which replaces every listener: listen again after it.
    if (Player::GetDamage* source = damageSource_.get()) {
        // Removing first keeps a single registration whether or not the listener was still there,
        // so damage is not added twice.
        source->OnDamage.Remove(onDamage_);
        source->OnDamage.Add(onDamage_);
    }
}

void HeroTally::ReadHitPoints() {
    JsTool* tool = JsTool::ins();
    if (!tool || !tool->GetRoleAttr) {
        return;
    }
    // Until the bundle answers, role attributes read 0: no hit points to show yet.
    int maxHp = Platform::TruncateToInt(tool->GetRoleAttr("maxHp"));
    // Both values are stored together; while maxHp is 0 the last good pair stays, or -1 if there
    // was none.
    if (maxHp > 0) {
        hp_ = Platform::TruncateToInt(tool->GetRoleAttr("hp"));
        maxHp_ = maxHp;
    }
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
    std::string summary =
        fmt::format(", hero walked {:.1f} units, took {} damage", distance_, damage_);
    if (hp_ >= 0) {
        summary += fmt::format(", hero hp {}/{}", hp_, maxHp_);
    }
    return summary;
}

}  // namespace Quorvel::App
