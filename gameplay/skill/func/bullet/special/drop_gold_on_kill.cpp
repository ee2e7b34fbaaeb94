/*
 * Passes each hit through the battle limit, the kill test, the optional buff test and the chance,
 * in that order, then counts and spawns the gold.
 */
#include "gameplay/skill/func/bullet/special/drop_gold_on_kill.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* DropGoldOnKill::counter() const {
    return BattleCounter();
}

void DropGoldOnKill::OnCreate() {
    Base::OnCreate();
    res = Platform::Ref<Res>(Res::ins());
    asset = ItemEntry("bulk");
}

void DropGoldOnKill::OnBulletTrigger(Platform::Collider2D&) {
    Env* hub = env.get();
    Skill::Bullet* owner = bullet.get();
    // The count lives on the hub, so components with the same countKey share it. With a limit of
    // 3, a count of 3 already ends here.
    if (!hub || !owner || hub->counter.GetCount(countKey) >= limit || !owner->IsKillEnemy(true)) {
        return;
    }
    // An empty checkBuffName accepts a kill with any buffs or none.
    if (!checkBuffName.empty() && !DiedWithBuff(*triggerEnemy(), checkBuffName)) {
        return;
    }
    // Rolled after the kill and buff tests, so hits that fail those draw no chance.
    if (chance.skip() || !asset) {
        return;
    }
    hub->counter.CountVal(countKey);
    hub->SpawnItem(kGoldItemId, PositionOf(*this), num);
    SpecialStats::ins().Note(SpecialFamily::Drop);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
