/*
 * Hands the bullet's own entity to EmitAndNote at each recover, with no condition tested first.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_recover.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnRecover::OnBulletRecover() {
    EmitAndNote(emitter, &entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
