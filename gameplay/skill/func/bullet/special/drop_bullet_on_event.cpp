/*
 * Every listened event fires the emitter once, whatever argument it carries.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_event.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnEvent::ProcessEvent(const Platform::Value&) {
    EmitAndNote(emitter, &entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
