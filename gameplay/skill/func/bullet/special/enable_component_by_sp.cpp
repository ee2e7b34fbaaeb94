/*
 * Activates a part at init when the bullet's flags hold the configured mechanism; a missing
 * bullet, part or flag leaves the part's active state as it was.
 */
#include "gameplay/skill/func/bullet/special/enable_component_by_sp.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EnableComponentBySp::OnBulletInit() {
    const Skill::Bullet* owner = bullet.get();
    Platform::Entity* part = go.get();
    if (!owner || !part || !owner->specialsFlags.Has(spType)) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    part->SetActive(true);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
