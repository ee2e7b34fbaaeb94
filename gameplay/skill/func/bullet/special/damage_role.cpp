/*
 * Looks up the hero's damage intake afresh at each event and deals a fixed amount, ignoring the
 * event's argument.
 */
#include "gameplay/skill/func/bullet/special/damage_role.h"

#include "gameplay/hub/env.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DamageRole::ProcessEvent(const Platform::Value&) {
    Env* hub = Env::ins();
    Platform::Entity* hero = hub ? hub->player.get() : nullptr;
    auto* intake = hero ? hero->GetComponent<Player::GetDamage>() : nullptr;
    // A missing hub, hero or GetDamage all end up as null here.
    if (!intake) {
        return;
    }
    intake->GetSpecialDamage(damage);
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
