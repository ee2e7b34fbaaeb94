/*
 * Overwrites the bullet's position relative to its parent with trans whenever OnBulletInit runs.
 */
#include "gameplay/skill/func/bullet/trans_mod_on_init.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Quorvel::Skill::Func::Bullet {

void TransModOnInit::OnBulletInit() {
    entity().transform().setLocalPosition(trans);
}

}  // namespace Quorvel::Skill::Func::Bullet
