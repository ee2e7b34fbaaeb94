/*
 * Turns an event that carries an enemy into a knockback of that enemy. OnCreate finds the bullet
 * once, and ProcessEvent uses it for each event.
 */
#include "gameplay/skill/func/bullet/special/force_on_event.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void ForceOnEvent::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    bullet = Platform::Ref<Skill::Bullet>(entity().GetComponent<Skill::Bullet>());
}

void ForceOnEvent::ProcessEvent(const Platform::Value& arg) {
    auto* enemy = arg.as<::Quorvel::Enemy::Live>();
    Skill::Bullet* owner = bullet.get();
    if (!enemy || !owner) {
        return;
    }
    // The attribute is read at each event, so the push follows the bullet's current "beatBack"
    // rather than its value at creation.
    enemy->AddForce(owner->attr.GetVal("beatBack"), &entity());
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
