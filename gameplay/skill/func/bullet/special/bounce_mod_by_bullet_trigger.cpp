/*
 * Grants extra bounces when this bullet touches another whose configured shape matches, through
 * the same limited count as the other bounce specials.
 */
#include "gameplay/skill/func/bullet/special/bounce_mod_by_bullet_trigger.h"

#include "config/loader/config.h"
#include "gameplay/skill/func/bullet/special/bounce_limit.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BounceModByBulletTrigger::OnCreate() {
    Base::OnCreate();
    bounceComp = Platform::Ref<Bullet::Bounce>(entity().GetComponent<Bullet::Bounce>());
}

void BounceModByBulletTrigger::OnBulletInit() {
    bounceCount = 0;
}

void BounceModByBulletTrigger::OnBulletTrigger(Platform::Collider2D& other) {
    Bullet::Bounce* bounce = bounceComp.get();
    // Replaced at every touch, so it becomes empty after a collider without a BulletCollector.
    bulletCol = Platform::Ref<BulletCollector>(other.entity().GetComponent<BulletCollector>());
    BulletCollector* collector = bulletCol.get();
    Skill::IBullet* touched = collector ? collector->bullet.get() : nullptr;
    if (!bounce || !touched) {
        return;
    }
    // The shape is read from the touched bullet's configuration by its id, not from this bullet,
    // and must equal the shape field exactly. Touches of another shape leave bounceCount alone and
    // use up none of the limit.
    int touchedShape =
        static_cast<int>(GamePlay::Setting::Config::cfg_bullet()->Get(touched->id()).Skillshape());
    if (touchedShape != shape) {
        return;
    }
    AddLimitedBounce(*bounce, bounceCount, addLimit, addBounce);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
