/*
 * Puts a buff on the hero at each touch, whatever was touched, through a reference cached at
 * creation.
 */
#include "gameplay/skill/func/bullet/special/add_player_buff_on_trigger.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void AddPlayerBuffOnTrigger::OnCreate() {
    Base::OnCreate();
    player = SpecialHit::HeroBuffs();
}

void AddPlayerBuffOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    if (buffId == 0) {
        return;
    }
    // The hero may have had no holder when the bullet was made, so an empty reference is looked up
    // again at each touch until one is found.
    if (!player) {
        player = SpecialHit::HeroBuffs();
    }
    if (Buff::BuffTarget* hero = player.get()) {
        hero->AddBuff(buffId);
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
