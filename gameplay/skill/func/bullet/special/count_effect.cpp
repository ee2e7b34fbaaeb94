/*
 * Counts in the counter of the battle hub, so all holders of the same key add to one count.
 */
#include "gameplay/skill/func/bullet/special/count_effect.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* CountEffect::counter() const {
    Env* env = Env::ins();
    return env ? &env->counter : nullptr;
}

void CountEffect::Count() {
    Common::Func::Counter<std::string>* battle = counter();
    if (!battle) {
        return;
    }
    if (battle->CountVal(countKey) < recount) {
        return;
    }
    // Cleared before the report, so the next round starts from zero even when no script layer
    // takes it.
    battle->ClearCount(countKey);
    SpecialStats::ins().Note(SpecialFamily::Counter);
    if (JsTool* tool = JsTool::ins()) {
        tool->AddSpecialEffect(type);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
