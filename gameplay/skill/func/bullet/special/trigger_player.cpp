/*
 * Ties the trigger set to the component's enabled state and notes a Trigger in SpecialStats at
 * each switch, on or off.
 */
#include "gameplay/skill/func/bullet/special/trigger_player.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void TriggerPlayer::OnEnable() {
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    tris.Enable();
}

void TriggerPlayer::OnDisable() {
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    tris.Disable();
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
