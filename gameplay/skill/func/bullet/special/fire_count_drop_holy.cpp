/*
 * Counts bullet starts in the battle counter and drops a holy item whenever the count reaches
 * `recount`, until the battle's cap is used up. Both counts live in the battle counter, so bullets
 * with the same `countKey` share them.
 */
#include "gameplay/skill/func/bullet/special/fire_count_drop_holy.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* FireCountDropHoly::counter() const {
    return BattleCounter();
}

void FireCountDropHoly::OnBulletInit() {
    Common::Func::Counter<std::string>* battle = counter();
    const std::string capKey = countKey + "_limit";
    // The order matters: the cap is only read, while CountVal adds this start, so starts after the
    // cap are no longer counted. With a recount of 3, two starts return here and the third drops.
    if (!battle || battle->GetCount(capKey) >= limit || battle->CountVal(countKey) < recount) {
        return;
    }
    battle->ClearCount(countKey);
    battle->CountVal(capKey);
    SpecialStats::ins().Note(SpecialFamily::Drop);
    JsTool* tool = JsTool::ins();
    if (!tool) {
        return;
    }
    if (isRandPos) {
        tool->DropRandHolyAnyWhere(1);
    } else {
        tool->DropRandHoly(1, PositionOf(*this));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
