/*
 * Filters bullet touches by the other bullet's shape, emits at the touched collider and can then
 * recover that bullet. OnCreate subscribes OnTouch through touch_, and OnDestroy ends that
 * subscription.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_trigger_shape_bullet.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnTriggerShapeBullet::OnCreate() {
    Base::OnCreate();
    triggerByBullet = touch_.Subscribe(
        *this, BulletTouch::Handler::Bind(this, &DropBulletOnTriggerShapeBullet::OnTouch),
        "DropBulletOnTriggerShapeBullet");
}

void DropBulletOnTriggerShapeBullet::OnDestroy() {
    touch_.Unsubscribe();
}

void DropBulletOnTriggerShapeBullet::OnTouch(Platform::Collider2D& other) {
    BulletCollector* collector = OtherBullet(other);
    if (!collector) {
        return;
    }
    // Records the other bullet whatever its shape, so a set bulletCol does not mean that an emit
    // followed.
    bulletCol = Platform::Ref<BulletCollector>(collector);
    Platform::Ref<IBullet> touched = collector->bullet;
    if (ShapeOf(touched->id()) != shape) {
        return;
    }
    // The emit uses the other object's entity, so it comes before that bullet is told to recover.
    EmitAndNote(emitter, &other.entity());
    if (IBullet* recovering = touched.get(); isDestroy && recovering) {
        recovering->Recover();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
