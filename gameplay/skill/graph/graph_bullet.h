#pragma once

#include "gameplay/skill/ibullet.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/graph/graph_machine.h"

namespace Quorvel::Enemy {
class Live;
}

namespace Quorvel::SkillGraph {

// A bullet driven by a graph on itself instead of behaviour components: it raises
// "OnBulletInit" when it starts and "OnBulletRecover" when it ends on the object of `flow`,
// and offers the graph damage operations with its own attributes ("atk", "critChance",
// "critMul"). No hit total is kept and no specials are applied.
class Bullet : public Skill::IBullet {
  public:
    // The graph that receives the two events (template), and its object (nothing without one).
    Platform::Ref<Platform::Graph::GraphMachine> flow;
    Platform::Ref<Platform::Entity> flowGo;

    // Attribute "atk" cut to an int; "critChance" in percent; "critMul" in percent, cut.
    int atk();
    float critChance();
    int critMul();
    // Whether the bullet is between Init and Recover.
    bool inLife() const { return inLife_; }

    // Starts a life for `emitter`: attribute cache cleared, "OnBulletInit", then OnInit.
    void Init(Skill::Emitter* emitter) override;
    // Ends the life: "OnBulletRecover", OnRecover, back to the pool at once, emitter dropped.
    // Only the first call of a life does this; later calls do nothing.
    void Recover() override;
    // The cached attribute `attrName`.
    float GetAttr(const std::string& attrName);
    // The hit value: crit rolled with critChance (+ `critAdd` points), atk x (critMul / 100 +
    // 1) cut when critical, then x damageScale, cut.
    int GetDamage(bool& isCriti);
    int GetDamageCritMod(float critAdd, bool& isCriti);
    // Hits `enemy` with GetDamage and shows the value after resistance as its floating number;
    // nothing (false) without an emitter. DamageEx and DamageCritMod return whether the hit
    // was critical.
    void Damage(Enemy::Live* enemy);
    bool DamageEx(Enemy::Live* enemy);
    bool DamageCritMod(Enemy::Live* enemy, float critAdd);
    // Hits with a given value, shown as critical when `isCrit`; nothing without an emitter.
    void ExtraDamage(Enemy::Live* enemy, int damage, bool isCrit);
    // Hits with a given value, shown as not critical, with or without an emitter.
    void EasyDamage(Enemy::Live* enemy, int damage);

    // The bullet's creation steps, then flowGo from flow.
    void OnCreate() override;

  private:
    void Hit(Enemy::Live* enemy, int value, bool isCrit);
    void Raise(const char* eventName);

    bool inLife_ = false;
};

}  // namespace Quorvel::SkillGraph
