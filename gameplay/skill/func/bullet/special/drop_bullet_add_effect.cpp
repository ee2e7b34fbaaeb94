/*
 * Sends one report per bullet start, and notes the start in the stats even while there is no
 * script layer.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_add_effect.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletAddEffect::OnBulletInit() {
    SpecialStats::ins().Note(SpecialFamily::Counter);
    if (JsTool* tool = JsTool::ins()) {
        tool->AddSpecialEffect(type);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
