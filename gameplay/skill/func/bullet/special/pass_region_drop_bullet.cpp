/*
 * Fires an emitter once per use of the bullet, when the hero enters its region. OnCreate hooks the
 * region, OnBulletInit rearms the component, and OnDestroy detaches the handlers.
 */
#include "gameplay/skill/func/bullet/special/pass_region_drop_bullet.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PassRegionDropBullet::OnCreate() {
    Base::OnCreate();
    hooks_.enter = Guarded(this, &PassRegionDropBullet::OnEnterRegion);
    region = HookRegion(*this, hooks_);
}

void PassRegionDropBullet::OnDestroy() {
    hooks_.Attach(region, false);
}

void PassRegionDropBullet::OnBulletInit() {
    actived = false;
}

void PassRegionDropBullet::OnEnterRegion(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* entered = col.get();
    if (actived || !entered || entered->entity().tag() != "Player") {
        return;
    }
    // Set before emitting, so another entry raised while the emitter runs cannot fire it a second
    // time.
    actived = true;
    EmitAndNote(emitter, &entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
