/*
 * The start of the bullet looks up the emitter and a later touch fires it, so touches before the
 * first start drop nothing. The touch subscription lasts from OnCreate to OnDestroy, across
 * starts.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_be_trigger_bullet.h"

#include <algorithm>

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnBeTriggerBullet::OnCreate() {
    Base::OnCreate();
    triggerByBullet = touch_.Subscribe(
        *this, BulletTouch::Handler::Bind(this, &DropBulletOnBeTriggerBullet::OnTouch),
        "DropBulletOnBeTriggerBullet");
}

void DropBulletOnBeTriggerBullet::OnDestroy() {
    touch_.Unsubscribe();
}

void DropBulletOnBeTriggerBullet::OnBulletInit() {
    Env* hub = env.get();
    // Without a hub the ref is emptied, so an emitter from an earlier start is not used again.
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Emitter>();
}

void DropBulletOnBeTriggerBullet::OnTouch(Platform::Collider2D& other) {
    BulletCollector* collector = OtherBullet(other);
    if (!collector) {
        return;
    }
    // Stored before the id check, so it may name a bullet that is not in the list.
    bulletCol = Platform::Ref<BulletCollector>(collector);
    int touchedId = collector->bullet->id();
    Emitter* source = emitter.get();
    // An empty bulletIds matches no bullet.
    if (!source || std::find(bulletIds.begin(), bulletIds.end(), touchedId) == bulletIds.end()) {
        return;
    }
    // Emitted before Recover, while this bullet is still in use at the place of the touch.
    source->CreateBullet(PositionOf(*this));
    SpecialStats::ins().Note(SpecialFamily::Emit);
    if (isDestroy) {
        if (Skill::Bullet* self = bullet.get()) {
            self->Recover();
        }
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
