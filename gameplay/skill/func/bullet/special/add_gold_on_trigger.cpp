/*
 * Pays gold for enemy hits up to a limit held in the battle's shared counter, so bullets with the
 * same key draw on one allowance.
 */
#include "gameplay/skill/func/bullet/special/add_gold_on_trigger.h"

#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* AddGoldOnTrigger::counter() const {
    return BattleCounter();
}

void AddGoldOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    Env* hub = env.get();
    // The limit is tested before the roll, so nothing is rolled once it is reached. With a limit
    // of 3, counts 0, 1 and 2 may still pay and 3 stops.
    if (!hub || hub->counter.GetCount(countKey) >= limit || chance.skip()) {
        return;
    }
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!enemy) {
        return;
    }
    Platform::Collider2D* avatar = enemy->colliderAvatar.get();
    hub->PlayGetGoldEffect(num, avatar ? PositionOf(*avatar) : PositionOf(*enemy));
    // One payout is counted per hit, whatever num is, and also when there is no JsTool to take the
    // gold.
    hub->counter.CountVal(countKey);
    SpecialStats::ins().Note(SpecialFamily::Drop);
    if (JsTool* tool = JsTool::ins()) {
        tool->AddGold(num);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
