/*
 * Filters bullet touches by the other bullet's id, then emits from this bullet and can recover the
 * other one. The BulletTouch member carries the subscription from creation to destruction.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_trigger_bullet.h"

#include <algorithm>

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnTriggerBullet::OnCreate() {
    Base::OnCreate();
    triggerByBullet = touch_.Subscribe(
        *this, BulletTouch::Handler::Bind(this, &DropBulletOnTriggerBullet::OnTouch),
        "DropBulletOnTriggerBullet");
}

void DropBulletOnTriggerBullet::OnDestroy() {
    touch_.Unsubscribe();
}

void DropBulletOnTriggerBullet::OnTouch(Platform::Collider2D& other) {
    BulletCollector* collector = OtherBullet(other);
    if (!collector) {
        return;
    }
    // Set before the id test, so it also changes on touches that emit nothing.
    bulletCol = Platform::Ref<BulletCollector>(collector);
    Platform::Ref<IBullet> touched = collector->bullet;
    // An empty bulletIds matches no id, so nothing is emitted.
    if (std::find(bulletIds.begin(), bulletIds.end(), touched->id()) == bulletIds.end()) {
        return;
    }
    EmitAndNote(emitter, &entity());
    // The reference is read again after the emit, and an empty one skips the recover.
    if (IBullet* recovering = touched.get(); isDestroy && recovering) {
        recovering->Recover();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
