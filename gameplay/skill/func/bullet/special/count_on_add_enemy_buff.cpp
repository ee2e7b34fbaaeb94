/*
 * Turns each reported add of the buff into one count, whichever target received it, and listens
 * only between enable and disable.
 */
#include "gameplay/skill/func/bullet/special/count_on_add_enemy_buff.h"

#include "gameplay/skill/bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void CountOnAddEnemyBuff::OnEnable() {
    Base::OnEnable();
    Skill::Bullet* owner = bullet.get();
    // The default buffId of -1 starts no listener, nor does a missing bullet.
    if (owner && buffId > 0) {
        listener_.Listen(*owner, buffId,
                         AddBuffListener::Handler::Bind(this, &CountOnAddEnemyBuff::OnAddBuff));
    }
}

void CountOnAddEnemyBuff::OnDisable() {
    listener_.Stop();
    Base::OnDisable();
}

void CountOnAddEnemyBuff::OnAddBuff(Platform::Ref<Buff::BuffTarget>) {
    countEffect.Count();
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
