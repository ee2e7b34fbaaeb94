#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "gameplay/skill/emit_ex.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace Common::Func {
template <class K>
class Counter;
}
namespace Quorvel::Buff {
class BuffTarget;
}
namespace Quorvel::Enemy {
class Live;
}
namespace Quorvel::Skill {
class Bullet;
}

namespace Quorvel::Skill::Func::Bullet {
class BulletCollector;
}

namespace Quorvel::Skill::Func::Bullet::Special {

class TriggerByBullet;

// What the emit, drop and count components share. For the current call unless said otherwise.

// Fires `emit` at `trans`; notes an emit in SpecialStats when its emitter was found.
void EmitAndNote(EmitEx& emit, Platform::Entity* trans);
// Lets the script layer drop the loot of `enemy`'s monster where it is (JsTool.EnemyDrop,
// skipped while no script layer exists); notes a drop.
void EnemyDropAndNote(const ::Quorvel::Enemy::Live& enemy);
// Drops one of item `itemId` at `pos` through the hub (Env.SpawnItem); notes a drop. Nothing
// outside a battle.
void DropItemAndNote(int itemId, const glm::vec3& pos);
// Counts `countKey` in the battle counter; once the count reaches `recount`, clears it and
// drops one item `itemId` at `pos`. Nothing outside a battle.
void CountAndDrop(const std::string& countKey, int recount, int itemId, const glm::vec3& pos);
// The battle counter of the hub; nothing outside a battle.
Common::Func::Counter<std::string>* BattleCounter();
// Whether `enemy` held the buff `buffName` when it died (its death-time buff list).
bool DiedWithBuff(const ::Quorvel::Enemy::Live& enemy, const std::string& buffName);
// The entry `name` of Res.ins.items; nothing without a Res, its list or the entry.
std::shared_ptr<Platform::AssetReference> ItemEntry(const std::string& name);
// The position of `component`'s object.
glm::vec3 PositionOf(const Platform::Component& component);
// The bullet collector on a touched collider's object, when it leads to a living bullet.
BulletCollector* OtherBullet(Platform::Collider2D& touched);
// The shape (a cfg::SkillShapeType) of bullet id `bulletId`; fails for an id the bullet table
// lacks, as every configuration read does.
int ShapeOf(int bulletId);

// The touch subscription of a component that reacts to other bullets through the
// TriggerByBullet of its object: made when the component is created, dropped when it is
// destroyed. Without a TriggerByBullet the component never reacts (logged).
class QUORVEL_HIDDEN BulletTouch {
  public:
    using Handler = Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler;

    // Finds the TriggerByBullet of `owner`'s object and adds `handler` to its triggers;
    // returns it, or nothing (logged with `who`).
    Platform::Ref<TriggerByBullet> Subscribe(Platform::Component& owner, Handler handler,
                                             const char* who);
    // Removes the handler again while the trigger set lives.
    void Unsubscribe();

  private:
    Platform::Ref<TriggerByBullet> triggers_;
    Handler handler_;
};

// A listener on a bullet's add-buff event for one buff id, for a component that listens while
// it is enabled.
class QUORVEL_HIDDEN AddBuffListener {
  public:
    using Handler = Platform::Function<void(Platform::Ref<Buff::BuffTarget>)>;

    // Listens with `handler` to the adds of `buffId` on `bullet`; a running listening stops
    // first.
    void Listen(Skill::Bullet& bullet, int buffId, Handler handler);
    // Stops listening; nothing when not listening or the bullet is gone.
    void Stop();

  private:
    Platform::Ref<Skill::Bullet> bullet_;
    int buffId_ = 0;
    Handler handler_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
