/*
 * Gives a touched enemy a buff by chance, with settings that can be replaced at run time through
 * initData.
 */
#include "gameplay/skill/func/bullet/special/add_enemy_buff_on_trigger.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void AddEnemyBuffOnTrigger::initData(float rand, int id) {
    chance = Common::Func::Chance(rand);
    buffId = id;
    // Blocking names set earlier would otherwise carry over to the new buff.
    mutexBuffName.clear();
}

void AddEnemyBuffOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    // The id is tested first, so a component switched off with 0 makes no roll.
    if (buffId == 0 || chance.skip()) {
        return;
    }
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy || !SpecialHit::IsAlive(*enemy) ||
        SpecialHit::HasAnyBuff(*enemy, mutexBuffName)) {
        return;
    }
    // Noted just when AddBuff reports success, so a refused buff isn't counted as an action.
    if (SpecialHit::AddBuff(*owner, *enemy, buffId)) {
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
