/*
 * Connects a behaviour component to the Skill::Bullet beside it: creation finds the bullet and
 * builds three delegates, enabling adds them to the bullet's events, and disabling removes them.
 * Derived classes override the hooks and reach attributes and the touched enemy through the
 * bullet. An override of OnCreate, OnEnable or OnDisable has to call the one here, or the hooks
 * are not bound or not released.
 */
#include "gameplay/skill/func/bullet/base.h"

#include <stdexcept>

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet {

Common::Func::MapCaches<std::string, float>* Base::attr() const {
    // The result points into the bullet itself, so it is null only when the bullet is gone and
    // must not be kept beyond it.
    Skill::Bullet* owner = bullet.get();
    return owner ? &owner->attr : nullptr;
}

::Quorvel::Enemy::Live* Base::triggerEnemy() const {
    Skill::Bullet* owner = bullet.get();
    return owner ? owner->hitData.triggerEnemy() : nullptr;
}

void Base::OnCreate() {
    auto* owner = entity().GetComponent<Skill::Bullet>();
    if (!owner) {
        throw std::logic_error("Func.Bullet.Base: the object '" + entity().name() +
                               "' has no Quorvel::Skill::Bullet for its behaviour components");
    }
    bullet = Platform::Ref<Skill::Bullet>(owner);
    env = Platform::Ref<Env>(Env::ins());
    // Kept as members so that OnDisable hands Remove the same delegates that OnEnable added.
    init_ = Platform::Function<void()>::Bind(this, &Base::OnBulletInit);
    trigger_ = Platform::Function<void(Platform::Collider2D&)>::Bind(this, &Base::OnBulletTrigger);
    recover_ = Platform::Function<void()>::Bind(this, &Base::OnBulletRecover);
}

void Base::OnEnable() {
    if (Skill::Bullet* owner = bullet.get()) {
        owner->OnInit.Add(init_);
        owner->OnTrigger.Add(trigger_);
        owner->OnRecover.Add(recover_);
    }
}

void Base::OnDisable() {
    if (Skill::Bullet* owner = bullet.get()) {
        owner->OnInit.Remove(init_);
        owner->OnTrigger.Remove(trigger_);
        owner->OnRecover.Remove(recover_);
    }
    // Runs even when the bullet is already gone, so no delayed call stays pending after disabling.
    Platform::CancelInvoke(*this);
}

}  // namespace Quorvel::Skill::Func::Bullet
