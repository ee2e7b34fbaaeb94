#pragma once

#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "gameplay/move/move_insert_ground.h"
#include "gameplay/skill/spear/base.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace Quorvel::SkillImpl {

// The spear: its bullet flies along its direction for the attribute "duration" (ms) at
// "startSpeed", sticks in the ground, is stored in the hub's bullets under its bullet id and
// waits 3 s of game time to be picked up, then ends. Touches on the way apply the elemental
// specials the hero owns (516 to 521) to buff holders, and enemy touches deal the bullet's hit
// with the percent bonus of the scene variable "spearNextAtk", which they spend, through the
// facade's Damage (shown as a floating number, counted toward no skill). A pick-up
// grants the bonuses of specials 501 to 528 once per landing and ends the spear at once; an
// ending spear cancels its pending 3 s recovery. The scene must declare the integer scene
// variables "spearNextAtk", "spearFlashNextCdReduce" and "spearRecallNextCdReduce".
class Spear : public Base {
  public:
    // The pick-up collider; its object is active only while the spear is stuck (settings).
    Platform::Ref<Platform::Collider2D> colItem;
    // The flight that ends in the ground (settings).
    Platform::Ref<GamePlay::Func::MoveInsertGround> moveInsertGround;
    // Relays touching enemies, other bullets' colliders, and the pick-up (settings).
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> triggers_Enmey;
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> triggers_Bullet;
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> triggers_ItemTouch;

    // Seconds a stuck spear waits to be picked up.
    static constexpr float kWaitSeconds = 3;

    // The bullet started: the flight.
    void OnBulletInit();
    // The bullet ended: no longer stored, the pending recovery cancelled.
    void OnBulletRecover();
    // Stuck in the ground: pick-up on, stored, recovery in 3 s.
    void OnInserted();
    // Ends the bullet.
    void InvokeRecover();
    // Whether the spear is stuck and not yet picked up.
    bool isLanded() const { return landed_; }

    // Takes its facade (see Base.general), binds the bullet's hooks, the three relay sets and
    // the mover.
    void OnCreate() override;
    // Both switch the pick-up collider's object off.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnEnemy(Platform::Collider2D& col);
    void OnBullet(Platform::Collider2D& col);
    void OnPickUp(Platform::Collider2D& col);
    void SpearEffect(Platform::Collider2D& col);
    void DropBullet(int emitterId) const;
    // The facade; throws std::logic_error once it is gone.
    SkillGraph::Func::General& Facade() const;
    void HideItem() const;

    bool landed_ = false;
    Platform::Ref<Skill::IBullet> bound_;
    Platform::Ref<GamePlay::Func::MoveInsertGround> boundMover_;
    Platform::Function<void()> onInit_;
    Platform::Function<void()> onRecover_;
    Platform::Function<void()> onInserted_;
    Platform::Function<void(Platform::Collider2D&)> onEnemy_;
    Platform::Function<void(Platform::Collider2D&)> onBullet_;
    Platform::Function<void(Platform::Collider2D&)> onPickUp_;
};

// The spear on `entity`, so that scripts reach it; nothing when it carries none. For the
// current call.
QUORVEL_EXTENSION Spear* GetSpear(Platform::Entity& entity);

}  // namespace Quorvel::SkillImpl
