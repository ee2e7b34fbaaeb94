#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/collections/map.h"
#include "common/func/counter.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"

namespace Platform::Graph {
class Variables;
}
namespace Quorvel {
class Env;
}
namespace Quorvel::Buff {
class BuffTarget;
}
namespace Quorvel::Enemy {
class Live;
}
namespace Quorvel::Skill {
class ActiveSkill;
class Emitter;
class IBullet;
}  // namespace Quorvel::Skill
namespace Quorvel::Skill::Pole {
class Negative;
class Positive;
}  // namespace Quorvel::Skill::Pole
namespace GamePlay::Func {
class Footprint;
}

namespace Quorvel::SkillGraph::Func {

// The flat set of operations through which skill graphs, the spear and the script layer act on
// the battle: counters, collider look-ups, emitters by id, stored bullets, damage and buffs,
// specials and the callback table, queries and drops. It keeps references taken from Env when
// it is created and no state of its own. Operations by emitter id do nothing for an id that is
// not registered (GetEmitterAttr fails); the callback-table operations do nothing before the
// script environment exists (GetRoleAttr and GetFinalBulletAttr fail).
class General : public Platform::Component {
  public:
    // Taken from Env when created.
    Platform::Ref<Buff::BuffTarget> playerBuffTarget;
    // The hero's object; missing without a hero.
    Platform::Ref<Platform::Entity> player;
    Platform::Ref<Env> env;
    Platform::Ref<Platform::Entity> objLayer;

    // Counters of Env.counter. KeyCount: +1, true (and reset) once the count reaches
    // `recount`. KeyCountTimes: + `add`, whole multiples of `recount` reached (see
    // Common::GraphFunc::KeyCountTimes; a recount of 0 returns 0). KeyLimit: +1 and true
    // while the count is below `limit`.
    bool KeyCount(const std::string& key, int recount);
    int KeyCountTimes(const std::string& key, int recount, int add);
    void CounterAdd(const std::string& key, int num);
    void ClearCount(const std::string& key);
    int GetKeyCount(const std::string& key);
    int GetKeysCount(const std::vector<std::string>& keys);
    bool KeyLimit(const std::string& key, int limit);

    // The enemy behind `col` (its Live, else its Collector's enemy) in `result`; true when it
    // lives (hp above 0, not dying).
    bool ColToEnemy(Platform::Collider2D* col, Platform::Ref<Enemy::Live>& result);
    // The bullet behind `col` (its IBullet, else its BulletCollector's bullet).
    bool ColToBullet(Platform::Collider2D* col, Platform::Ref<Skill::IBullet>& bullet);
    // Whether the collider's object is tagged "Player".
    bool ColToPlayer(Platform::Collider2D* col);
    // The buff holder behind `col` (its BuffTarget, else its BuffTargetCollector's).
    bool ColToBuffTarget(Platform::Collider2D* col, Platform::Ref<Buff::BuffTarget>& buffTarget);
    // False for no enemy; else whether its hp is 0 or less or it is dying.
    bool IsEnemyDead(Enemy::Live* enemy);

    // The emitter's excute / excutePos / excuteNum, when set.
    void SpecialEmit(int emitterId);
    void SpecialEmitByPos(int emitterId, Platform::Entity* pos);
    void SpecialEmitByNum(int emitterId, int num);
    // One bullet at (pos.x, pos.y, 0) under objLayer / at `trans` as its child.
    void DropBullet(int emitterId, glm::vec3 pos);
    void DropBulletAt(int emitterId, Platform::Entity* trans);
    // The emitter's create operations of the same names.
    void CreateAimBullet(int emitterId, glm::vec3 pos, int num);
    void CreateDirBullet(int emitterId, glm::vec3 pos, glm::vec3 dir, int num);
    void CreateBulletWithTarget(int emitterId, glm::vec3 pos, Platform::Entity* target);
    void CreateBulletTargetWithGraphVar(int emitterId, glm::vec3 pos, Platform::Entity* target,
                                        const std::string& key, float data);
    void CreateBulletWithDir(int emitterId, glm::vec3 pos, glm::vec3 dir);
    void CreateBulletDirWithGraphVar(int emitterId, glm::vec3 pos, glm::vec3 dir,
                                     const std::string& key, float data);
    void CreateBulletWithGraphVar(int emitterId, glm::vec3 pos, const std::string& key, float data);
    // An instance of `tmpl` from its pool (no limit) at `pos`, then parented to `parent`
    // (world position not kept) and started with the emitter when it has an IBullet. Nothing
    // for an unregistered id or no template. The object stays in the scene.
    Platform::Entity* CreateTemplateBullet(Platform::Entity* tmpl, glm::vec3 pos, int emitterId,
                                           Platform::Entity* parent);
    // Arms `comp`: each print drops a bullet of the emitter at this object's (x, y, 0); prints
    // are tested against colliders tagged `tag`. Enables it and leaves a first print.
    void StartFootprintBullet(GamePlay::Func::Footprint* comp, int emitterId,
                              const std::string& tag);
    void RecoverBullet(Skill::IBullet* bullet);
    // The registered emitter or nothing.
    Skill::Emitter* GetEmitter(int id);
    // The emitter's attribute; fails (std::out_of_range) for an unregistered id.
    float GetEmitterAttr(int emitterId, const std::string& attrName);
    void ClearEmitterAttrCache(int emitterId);
    // Raises ReduceEmitterCd (id, whole seconds of `time`) when the emitter is registered and
    // enabled and accepts the reduction of `time` seconds.
    void CoolDown(int emitterId, float time);
    // Raises ReduceEmitterEnterCD (id, whole seconds of `time`); touches no emitter.
    void EmitterEnterCD(int emitterId, float time);

    // Env.bullets, a list per bullet id; removing does nothing once the hub is gone.
    void StoreBullet(Skill::IBullet* bullet);
    void RemoveStoreBullet(Skill::IBullet* bullet);
    // The stored list of `id` (nothing when nothing was ever stored under it); true when it
    // holds a bullet.
    bool GetStoreBullets(int id,
                         std::optional<std::vector<Platform::Ref<Skill::IBullet>>>& bullets);
    // A new list of the stored bullets, last stored first, and the stored list emptied; false
    // when nothing was ever stored under `id` or the copy is empty.
    bool GetAndCleanStoreBullets(int id, std::vector<Platform::Ref<Skill::IBullet>>& bullets);

    // Live.GetDamage with (damage, element, skillId, bulletId), then the floating number of the
    // value after resistance; Damage shows it as critical when `isCrit`.
    void ExtraDamage(Enemy::Live* enemy, int damage, int element, int skillId, int bulletId);
    void Damage(Enemy::Live* enemy, int damage, int element, bool isCrit, int skillId,
                int bulletId);
    // Pushes `enemy` with `power` away from `trans` (the hero when missing).
    void AddForce(Enemy::Live* enemy, float power, Platform::Entity* trans);
    // Buffs by id on a holder; nothing for no holder.
    void AddBuff(Buff::BuffTarget* buffTarget, int buffId);
    void EndBuff(Buff::BuffTarget* buffTarget, int buffId);
    void AddTag(Buff::BuffTarget* buffTarget, int buffId);
    void EndTag(Buff::BuffTarget* buffTarget, int buffId);
    bool HasBuff(Buff::BuffTarget* buffTarget, int buffId);
    // Whether the buffs the enemy held when it died include the buff's name.
    bool DeadEnemyHasBuff(Enemy::Live* enemy, int buffId);
    // The hit flash: buff 20006 for 0.15 s, overlay 0, not force-ended.
    void AddOnHitBuff(Buff::BuffTarget* buffTarget);

    // Specials (cfg::SpecialModelType ids) and the callback table.
    bool HasSp(int sp);
    void SpKeyCount(int sp, int count);
    void AddSpEffect(int sp);
    void AddSpEffectWithCount(int sp, int count);
    void RemoveSpEffect(int sp);
    // "OnGetSp_" + sp, the custom event of the OnGetSp bridge.
    std::string GetSpEventName(int sp);
    void AddHp(int val);
    void AddHpPercent(int val);
    void AddExtraHp(int extraHp);
    // Fail with std::runtime_error before the script environment exists.
    float GetRoleAttr(const std::string& key);
    float GetFinalBulletAttr(int emitterId, int BulletId, const std::string& attr);
    // "hp" / "maxHp" below `val`; false without a callback table.
    bool CheckRoleHpLess(float val);

    // The active skills of Env.activeSkill, times in seconds. Without one (the script layer
    // has not created it yet) they do nothing and the queries answer false or 0.
    // Casts the skill (nothing while it cools).
    void ActiveSkill(int skillId);
    // Casts the skill; `actived` is false while it cools.
    void ActiveSkillEx(int skillId, bool& actived);
    // Starts the cool-down with the record's whole seconds / with `coolDown`.
    void ActiveSkillCd(int id);
    void ActiveSkillCd(int id, int coolDown);
    // Starts the cool-down with the record's whole seconds minus `coolDown`.
    void ActiveSkillCdCutDown(int id, int coolDown);
    // The record's cool-down in whole seconds; an id the active-skill table lacks fails.
    int GetActiveSkillCd(int id);
    // Shortens a running cool-down by `time`.
    void ReduceActiveSkillCd(int id, float time);
    // Ends a running duration now.
    void ActiveSkillForceOver(int id);
    // Lengthens a running duration by `during`.
    void ActiveSkillDuringAdd(int id, int during);
    // Whether a duration runs for `id`.
    bool IsActiveSkillOn(int id);

    // The search's on-screen enemy bodies in its order; true when there is one.
    bool GetEnemies(std::vector<Platform::Ref<Platform::Entity>>& list);
    bool GetRandomOneEnemy(Platform::Ref<Platform::Entity>& one);
    bool GetOneEnemy(Platform::Ref<Platform::Entity>& one);
    // The negatives linked to `positive`, in the order linked; empty for no pole.
    std::vector<Platform::Ref<Skill::Pole::Negative>> GetPositveNps(
        Skill::Pole::Positive* positive);
    // Record look-ups (fail for an id the table lacks).
    bool BulletIsShape(Skill::IBullet* bullet, int shapeType);
    int BulletId(Skill::IBullet* bullet);
    int GetEnemyEmitInterval(int id);
    int GetEnemyEmitNum(int id);
    std::vector<int> GetEnemyBuffList(int id);
    // The ejector lists of every skill of that shape / element except `excludeSkillId`, in
    // table order.
    std::vector<int> ShapeSkillMainEmitter(int shape, int excludeSkillId);
    std::vector<int> ElementSkillMainEmitter(int ele, int excludeSkillId);
    // From the last component to the first, the first inside the arena and within `distance`
    // of `targetPos` in x and y.
    bool GetInRangeTransformInWall(const std::vector<Platform::Ref<Platform::Component>>& comps,
                                   glm::vec3 targetPos, float distance,
                                   Platform::Ref<Platform::Entity>& trans);
    // Every component that passes that test, in the same order.
    bool GetInRangeTransformsInWall(const std::vector<Platform::Ref<Platform::Component>>& comps,
                                    glm::vec3 targetPos, float distance,
                                    std::vector<Platform::Ref<Platform::Entity>>& list);
    // The hero controller's control direction; (0, 0) without one.
    glm::vec2 ControlDir();
    // The graph variables of the active scene; nothing when it declares none. For the current
    // call.
    Platform::Graph::Variables* SceneVar();

    // Env.SpawnItem at this object's position.
    void DropItem(int itemId, int num);
    void AttractAll();
    // An instance of `tmpl` (no limit) under objLayer at the local position `pos`.
    void AddEffect(Platform::Entity* tmpl, glm::vec3 pos);
    // `eventName` on the object's EventTarget; else on its EventTargetCollector's target, else
    // as a graph custom event on the collector's flow; else nothing.
    void TriggerTargetEvent(Platform::Component* comp, const std::string& eventName);

    // Takes the hub's references; fails without a hub.
    void OnCreate() override;

  private:
    // The registered emitter of `id` that still exists, or nothing.
    Skill::Emitter* Find(int id) const;
    Env& Hub() const;
    // Env.activeSkill, or nothing.
    Skill::ActiveSkill* Skills() const;
};

}  // namespace Quorvel::SkillGraph::Func
