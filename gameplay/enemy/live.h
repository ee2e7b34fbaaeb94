#pragma once

#include <memory>
#include <string>

#include "common/collections/map.h"
#include "common/event/event.h"
#include "common/event/event_target.h"
#include "common/func/counter.h"
#include "common/func/flags.h"
#include "common/utils/waits.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/base.h"
#include "gameplay/enemy/move.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/reflect/markers.h"
#include "platform/render/color.h"
#include "platform/tasks/task.h"

namespace GamePlay::Func {
class AvatarPos;
class FlowUpNumber;
}  // namespace GamePlay::Func

namespace Quorvel::Enemy {

// The damageable enemy: damage intake with elemental resistance and vulnerability, a single
// death per life, the quiet removal and the execute, pushes and holds, and the once-a-second
// check for an enemy lost off screen. Its Move, added when the enemy is made, drives the chaser
// on its object.
class Live : public Base {
  public:
    // One hit. `val` is rewritten in place to the value after resistance and vulnerability.
    struct DamageData {
        int val = 0;
        // The hit's element, a cfg::ElementType (0 normal: never resisted).
        int element = 0;
        // The owning skill; 0 when the hit is not from a skill.
        int skillId = 0;
        int bulletId = 0;
    };

    // Mass of a held enemy, kilograms.
    static constexpr float kHeldMass = 10000;

    // Show floating damage numbers (settings).
    bool showDamge = true;
    // The hit collider (settings); its object is switched off at death.
    Platform::Ref<Platform::Collider2D> colliderAvatar;
    // The body and the collider that pushes against other bodies, found on the object.
    Platform::Ref<Platform::Rigidbody2D> body2D;
    Platform::Ref<Platform::Collider2D> colliderBulk;
    // The chasing speed, added when the enemy is made.
    Platform::Ref<Move> move;
    // Sibling components found when the enemy is made.
    Platform::Ref<Common::Event::EventTarget> eventTarget;
    Platform::Ref<GamePlay::Func::AvatarPos> avatarPos;
    // The buffs of this enemy, found when the enemy is made; disabled outside its lives.
    Platform::Ref<Buff::BuffTarget> buffTarget;
    // The battle's floating numbers (Env.flowUpNumber), taken when the enemy is made.
    Platform::Ref<GamePlay::Func::FlowUpNumber> flowUpNumber;
    // The colour of the floating numbers per cfg::ElementType: normal white, fire "#FF6161",
    // ice "#80DCFF", thunder "#D780FF"; other elements have none.
    static const Common::Collections::Map<int, Platform::Color> damageColor;
    // The names of the buffs held at death; nothing while alive.
    std::shared_ptr<Common::Func::Flags<std::string>> dirtyBuffList;
    bool _isDying = false;
    bool isDying() const { return _isDying; }
    int _hp = 0;
    // Run the lost check while alive (settings).
    bool checkLost = true;
    // Seconds during which a lost enemy stays where it is; the lost check lowers it by 1.
    float residentTime = 0;
    // Start of a life (monster id), a hit (damage), the death, and hold changes (immobile).
    Common::Event::Event<int> OnInit;
    Common::Event::Event<int> OnHit;
    Common::Event::Event<> OnDead;
    Common::Event::Event<bool> OnImmobilize;
    // Per-life counters for skill code; a new one with every Init.
    Common::Func::Counter<std::string> counter;
    // The body's own mass, read when the enemy is made.
    float mass = 1;
    // Extra damage taken, percent; 0 at every Init.
    int vulnerable = 0;
    // Kept for the script layer.
    bool frozenWeak = false;
    bool _isForcing = false;
    // The wait of the running push, if any.
    Common::Utils::CoroutineTask ForceWaitCo;
    int _immobilizes = 0;

    int hp() const override { return _hp; }
    // Stores the hit points; at 0 or below the enemy dies (once per life).
    void setHp(int value) override;
    bool isDead() const { return _hp <= 0; }
    bool isForcing() const { return _isForcing; }
    void setIsForcing(bool value);
    int immobilizes() const { return _immobilizes; }
    void setImmobilizes(int value);
    // Alive and held by a push or by at least one hold.
    bool immobilize() const;

    // True when the enemy is dead and held the buff `buffName` when it died.
    bool DeadEnemyHasBuff(const std::string& buffName) const;
    // Starts a life of monster `id` (see the class comment); fails for an unknown id. The
    // previous life's buffs end first, with adds refused, so that nothing they undo or leave
    // behind reaches the new life.
    void Init(int id) override;
    // Returns the enemy to its pool and stops its lost check.
    void Recover() override;
    // The damage intake of one hit: resistance, vulnerability, hit points, OnHit, then the
    // events CauseDamage, ElementDamage, SkillDamage (skill id not 0) and RoleDamage.
    void GetDamage(DamageData& data);
    // Lowers the hit points by `damage` (death at 0 or below), then OnHit; no battle event.
    void GetDamage(int damage);
    // The floating number of a hit: `damage` in sprite digits in the colour of `element` at the
    // hit collider, the critical clip when `crti`. Nothing at 0 or below, while `showDamge` is
    // off or without the hub's numbers. Callers pass the value after resistance.
    void ShowDamage(int damage, int element, bool crti);
    // Raises "OnExecute" on the enemy's event hub, then deals maxHp + 100.
    void Execute();
    // Ends the life without a death: the death's steps up to the colliders, no EnemyDead.
    void Remove() override;
    // Pushes the enemy for 0.5 s of game time with speed `val`, away from `trans` (the hero
    // when nothing); it is held meanwhile. Returns at once; a new push replaces a running one.
    void AddForce(float val, Platform::Entity* trans);
    // After 1 s of game time switches the bulk collider off and on again, so that a hero still
    // touching the enemy gets a new contact.
    void ResetColPlayer();
    // Stops the running push wait, if any, and forgets it.
    void CancelForce();
    // The once-a-second check: a living enemy outside both the enlarged view and the outer
    // spawn rectangle is lost (OnLost).
    void CheckLost();
    // Keeps a resident enemy, recycles one no longer spawned, moves any other into the spawn
    // ring.
    void OnLost();
    // The death: once per life.
    void OnDeath();
    // Applies the hold: bulk collider, mass, OnImmobilize.
    void ApplyImmobilize();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    // The death's steps that the quiet removal shares; false when the enemy was dying already.
    bool BeginDeath();
    Platform::Task<void> Push(float val, Platform::Entity* trans);
    Platform::Task<void> ResetBulk();
    void StartLostCheck();
    void StopLostCheck();
    // Forwards every event of the event hub to the enemy event processors.
    Platform::Function<void(std::string, Platform::Value)> forwardEvent_;
};

}  // namespace Quorvel::Enemy
