/*
 * Overwrites the whole local scale, so on an object that also has Facing, the sign Facing gave x
 * earlier is lost.
 */
#include "gameplay/skill/func/bullet/area.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Quorvel::Skill::Func::Bullet {

void Area::OnBulletInit() {
    if (!attr()) {
        return;
    }
    area = attr()->GetVal("area");
    entity().transform().setLocalScale(glm::vec3(area, area, 1));
}

}  // namespace Quorvel::Skill::Func::Bullet
