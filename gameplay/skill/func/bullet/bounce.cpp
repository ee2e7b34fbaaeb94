/*
 * Feeds physical collisions into the bullet's ordinary contact handling and lets HitEnemy decide
 * whether they count. The collision path and the per-frame clock share `timeElapsed`, and either
 * one can end the bullet through Recover.
 */
#include "gameplay/skill/func/bullet/bounce.h"

#include "gameplay/enemy/collector.h"
#include "gameplay/skill/bullet.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void Bounce::AddBounce(int added) {
    bounce = Platform::WrapAdd(bounce, added);
}

void Bounce::OnBulletInit() {
    if (!attr()) {
        return;
    }
    bounce = Platform::TruncateToInt(attr()->GetVal("bounce"));
    count = 0;
    timeElapsed = 0;
    // The attribute is in milliseconds: 2500 becomes 2.5 seconds.
    duration = attr()->GetVal("duration") / 1000;
}

void Bounce::OnCollisionEnter(const Platform::Collision2D& collision) {
    Platform::Collider2D* other = collision.collider.get();
    Skill::Bullet* owner = bullet.get();
    if (!other || !owner || !other->entity().GetComponent<::Quorvel::Enemy::Collector>()) {
        return;
    }
    // Has to run before HitEnemy, which depends on what the contact hooks record.
    owner->OnBulletTrigger(*other);
    if (!owner->HitEnemy()) {
        return;
    }
    timeElapsed = 0;
    count = Platform::WrapAdd(count, 1);
    // With `bounce` 3 the third counted hit ends the bullet; AddBounce(2) before then moves the
    // end to the fifth.
    if (count == bounce) {
        owner->Recover();
    }
}

void Bounce::OnUpdate(float deltaTime) {
    Skill::Bullet* owner = bullet.get();
    // Stops the clock once the bullet is ending, so the time limit does not call Recover again.
    if (!owner || owner->isRecovering) {
        return;
    }
    timeElapsed += deltaTime;
    if (timeElapsed > duration) {
        owner->Recover();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
