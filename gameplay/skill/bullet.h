#pragma once

#include <vector>

#include "common/event/event.h"
#include "common/func/flags.h"
#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Quorvel::Buff {
class BuffTarget;
}
namespace Quorvel::Enemy {
class Live;
}

namespace Quorvel::Skill {

// The hook of one trigger contact, with the other collider.
using OnBulletTrigger = Platform::Delegate<void(Platform::Collider2D&)>;

// The pooled bullet driven by its behaviour components (Func::Bullet::Base): it hands its
// start, trigger contacts and end to them, keeps the result of the current contact, steals
// life for the hero and applies the special mechanisms listed for its bullet id once per
// pooled object.
class Bullet : public IBullet {
  public:
    // The result of one trigger contact.
    struct HitData {
        // The damage the components dealt in this contact, before the enemy's resistances.
        int damage = 0;
        bool isCrit = false;
        // The collider touched.
        Platform::Ref<Platform::Collider2D> triggerObj;
        Platform::Ref<::Quorvel::Enemy::Live> _triggerEnemy;

        // Clears all four.
        void Init();
        // The enemy behind `triggerObj` (its Enemy::Collector), looked up once while the
        // cached one is missing; nothing when the collider has none.
        ::Quorvel::Enemy::Live* triggerEnemy();
    };

    // Special-mechanism ids this object has handled; never cleared, so a pooled object gets
    // each mechanism once in its whole life.
    Common::Func::Flags<int> specialsFlags;
    // Tasks the end of the bullet waits for; the end hooks add them.
    QUORVEL_HIDDEN std::vector<Platform::Task<void>> recoverTasks;
    HitData hitData;
    // The trigger hooks of the behaviour components.
    Quorvel::Skill::OnBulletTrigger OnTrigger;
    // Raised by buff-adding components with the buff id and the target (C++ only until the buff
    // holder's type crosses to scripts).
    Common::Event::Event<int, Platform::Ref<Buff::BuffTarget>> addBuffEvents;
    // Life-steal fraction of the current life (attribute "atkBlood" / 100).
    float atkBlood = 0;
    // The trigger relays of the bullet's colliders (settings).
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> bulletTriggers;
    // From the start of Recover until the next Init.
    bool isRecovering = false;

    // The applier of one special-mechanism record to a bullet, set by the special-mechanism
    // registry; while unset, listed ids are only marked.
    QUORVEL_HIDDEN static inline Platform::Function<void(int, Bullet&)> applySpecial;

    // Starts a life: emitter, attribute cache cleared, the special mechanisms, life steal,
    // then every bound OnBulletInit.
    void Init(Emitter* emitter) override;
    // Ends the life once: the end hooks, a wait for recoverTasks, then back to the pool.
    // Returns at once; later calls in the same life, and calls on a pooled bullet, do nothing.
    void Recover() override;
    // One trigger contact: ignored without an emitter; otherwise the trigger hooks, then life
    // steal through JsTool.AddHp while atkBlood > 0.
    void OnBulletTrigger(Platform::Collider2D& other);
    // Whether the current contact is with an enemy and dealt damage.
    bool HitEnemy();
    // False when the contact is not with an enemy or dealt nothing; otherwise whether the
    // enemy's being killed (hp <= 0 or dying) equals `isKill`.
    bool IsKillEnemy(bool isKill);
    // Marks, and applies through applySpecial, every special id that Env.bulletSpList lists
    // for this bullet id and this object has not had yet.
    void ProcessSpecials();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    Platform::Task<void> FinishRecover();

    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler onTrigger_;
};

}  // namespace Quorvel::Skill
