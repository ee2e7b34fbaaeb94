/*
 * Emits from the bullet's entity on each buff add that its listener reports between enable and
 * disable.
 */
#include "gameplay/skill/func/bullet/special/emit_on_add_buff.h"

#include "gameplay/skill/bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EmitOnAddBuff::OnEnable() {
    Base::OnEnable();
    // Without an owning bullet no listening starts, and no add is reported here.
    if (Skill::Bullet* owner = bullet.get()) {
        listener_.Listen(*owner, buffId,
                         AddBuffListener::Handler::Bind(this, &EmitOnAddBuff::OnAddBuff));
    }
}

void EmitOnAddBuff::OnDisable() {
    // Stops before the base is disabled, the reverse of the order in OnEnable.
    listener_.Stop();
    Base::OnDisable();
}

void EmitOnAddBuff::OnAddBuff(Platform::Ref<Buff::BuffTarget>) {
    EmitAndNote(emitter, &entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
