/*
 * Heals through the script layer at each start, either by points or by percent.
 */
#include "gameplay/skill/func/bullet/special/add_hp_on_drop_bullet.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

namespace {
constexpr int kNumberTypeNum = 0;
}

void AddHpOnDropBullet::OnBulletInit() {
    // Noted before the tool is looked up, so a start without a JsTool still counts.
    SpecialStats::ins().Note(SpecialFamily::Drop);
    JsTool* tool = JsTool::ins();
    if (!tool) {
        return;
    }
    // With recover at 20, nType 0 asks for 20 points and nType 1 for 20 percent.
    if (nType == kNumberTypeNum) {
        tool->AddHp(recover);
    } else {
        tool->AddHpPercent(recover);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
