#pragma once

#include <string>

#include "common/func/map_caches.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Enemy {
class Live;
}
namespace Quorvel::Skill {
class Bullet;
}

namespace Quorvel::Skill::Func::Bullet {

// The base of a bullet's behaviour components. While enabled it binds its start, contact and
// end hooks to the Skill::Bullet on its object, so the hooks of all components run in the
// order in which they were last enabled (a pooled bullet binds again at every activation). It
// needs that Bullet on its object when it is made.
class Base : public Platform::Component {
  public:
    // The bullet on the same object, its attribute cache and the hub, taken when made.
    Platform::Ref<Skill::Bullet> bullet;
    Platform::Ref<Env> env;
    Common::Func::MapCaches<std::string, float>* attr() const;

    // The enemy of the bullet's current contact, or nothing.
    ::Quorvel::Enemy::Live* triggerEnemy() const;

    // The hooks; nothing in the base.
    virtual void OnBulletInit() {}
    virtual void OnBulletTrigger(Platform::Collider2D& other) { (void)other; }
    virtual void OnBulletRecover() {}

    void OnCreate() override;
    // Binds OnBulletInit, OnBulletTrigger and OnBulletRecover, in that order.
    void OnEnable() override;
    // Unbinds the three and cancels the component's delayed calls.
    void OnDisable() override;

  private:
    Platform::Function<void()> init_;
    Platform::Function<void(Platform::Collider2D&)> trigger_;
    Platform::Function<void()> recover_;
};

}  // namespace Quorvel::Skill::Func::Bullet
