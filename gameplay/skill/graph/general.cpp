/*
 * Forwards battle operations to the hub, to the objects passed in and to the script layer's tool.
 * OnCreate has to run first, because it takes the references that everything else reads.
 * Operations that need the hub go through Hub(), which throws once the hub is gone, while those on
 * a passed object skip a null one. The collider look-ups share one pattern: empty the result, try
 * the component on the collider's own object, then fall back to a collector that points to the
 * real owner.
 */
#include "gameplay/skill/graph/general.h"

#include <stdexcept>

#include "common/func/class_pool.h"
#include "common/graph/key_count_times.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_record.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/tool.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/graph/shown_hit.h"
#include "gameplay/skill/ibullet.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::SkillGraph::Func {

void General::OnCreate() {
    Env* hub = Env::ins();
    if (!hub) {
        throw std::runtime_error("General: no battle hub (Env) exists; create Env first");
    }
    env = Platform::Ref<Env>(hub);
    objLayer = hub->objLayer;
    player = hub->player;
    // Without a hero playerBuffTarget stays empty, and the buff operations then do nothing when
    // handed it.
    if (Platform::Entity* hero = hub->player.get()) {
        playerBuffTarget = Platform::Ref<Buff::BuffTarget>(hero->GetComponent<Buff::BuffTarget>());
    }
}

Env& General::Hub() const {
    Env* hub = env.get();
    if (!hub) {
        throw std::runtime_error("General: the battle hub is gone");
    }
    return *hub;
}

bool General::KeyCount(const std::string& key, int recount) {
    auto& counter = Hub().counter;
    // CountVal adds one before the comparison. With recount 3 the first two calls return false,
    // and the third returns true and clears the count, so the cycle starts again.
    if (counter.CountVal(key) >= recount) {
        counter.ClearCount(key);
        return true;
    }
    return false;
}

int General::KeyCountTimes(const std::string& key, int recount, int add) {
    return Common::GraphFunc::KeyCountTimes(Hub().counter, key, recount, add);
}

void General::CounterAdd(const std::string& key, int num) {
    Hub().counter.CountVal(key, num);
}

void General::ClearCount(const std::string& key) {
    Hub().counter.ClearCount(key);
}

int General::GetKeyCount(const std::string& key) {
    return Hub().counter.GetCount(key);
}

int General::GetKeysCount(const std::vector<std::string>& keys) {
    int total = 0;
    for (const std::string& key : keys) {
        // Plain int addition would be undefined on overflow, so the sum goes through WrapAdd.
        total = Platform::WrapAdd(total, Hub().counter.GetCount(key));
    }
    return total;
}

bool General::KeyLimit(const std::string& key, int limit) {
    auto& counter = Hub().counter;
    // The test comes before the count, so a refused call adds nothing. With limit 2 the answers
    // are true, true, then false until something clears the key; unlike KeyCount, this never
    // resets it.
    if (counter.GetCount(key) >= limit) {
        return false;
    }
    counter.CountVal(key);
    return true;
}

bool General::ColToEnemy(Platform::Collider2D* col, Platform::Ref<Enemy::Live>& result) {
    // Emptied first so that a reference the caller reuses cannot keep an enemy from an earlier
    // look-up.
    result = Platform::Ref<Enemy::Live>();
    if (!col) {
        return false;
    }
    Platform::Entity& owner = col->entity();
    if (auto* live = owner.GetComponent<Enemy::Live>()) {
        result = Platform::Ref<Enemy::Live>(live);
    } else if (auto* collector = owner.GetComponent<Enemy::Collector>()) {
        result = collector->enemy;
    }
    Enemy::Live* enemy = result.get();
    // Only the return value tells whether the enemy lives. For a dead or dying one it is false,
    // yet result still refers to it.
    return enemy && enemy->hp() > 0 && !enemy->isDying();
}

bool General::ColToBullet(Platform::Collider2D* col, Platform::Ref<Skill::IBullet>& bullet) {
    bullet = Platform::Ref<Skill::IBullet>();
    if (!col) {
        return false;
    }
    Platform::Entity& owner = col->entity();
    if (auto* found = owner.GetComponent<Skill::IBullet>()) {
        bullet = Platform::Ref<Skill::IBullet>(found);
        return true;
    }
    if (auto* collector = owner.GetComponent<Skill::Func::Bullet::BulletCollector>()) {
        // True here means that a collector was found; its reference is handed on as it stands,
        // whereas ColToEnemy also tests the enemy it finds.
        bullet = collector->bullet;
        return true;
    }
    return false;
}

bool General::ColToPlayer(Platform::Collider2D* col) {
    return col && col->entity().tag() == "Player";
}

bool General::ColToBuffTarget(Platform::Collider2D* col,
                              Platform::Ref<Buff::BuffTarget>& buffTarget) {
    buffTarget = Platform::Ref<Buff::BuffTarget>();
    if (!col) {
        return false;
    }
    Platform::Entity& owner = col->entity();
    if (auto* found = owner.GetComponent<Buff::BuffTarget>()) {
        buffTarget = Platform::Ref<Buff::BuffTarget>(found);
        return true;
    }
    if (auto* collector = owner.GetComponent<Buff::BuffTargetCollector>()) {
        buffTarget = collector->buffTarget;
        return true;
    }
    return false;
}

bool General::IsEnemyDead(Enemy::Live* enemy) {
    // A null enemy counts as not dead, so false does not prove that there is a living enemy.
    return enemy && (enemy->hp() <= 0 || enemy->isDying());
}

void General::StoreBullet(Skill::IBullet* bullet) {
    if (bullet) {
        Hub().bullets.Add(bullet->id(), Platform::Ref<Skill::IBullet>(bullet));
    }
}

void General::RemoveStoreBullet(Skill::IBullet* bullet) {
    // Bullets end while the scene is torn down too; a hub that is gone stores nothing.
    Env* hub = env.get();
    if (hub && bullet) {
        hub->bullets.Remove(bullet->id(), Platform::Ref<Skill::IBullet>(bullet));
    }
}

bool General::GetStoreBullets(int id,
                              std::optional<std::vector<Platform::Ref<Skill::IBullet>>>& bullets) {
    // The caller receives a vector of its own, so changing it leaves the stored list as it was.
    bullets = Hub().bullets.get(id);
    return bullets && !bullets->empty();
}

bool General::GetAndCleanStoreBullets(int id, std::vector<Platform::Ref<Skill::IBullet>>& bullets) {
    bullets.clear();
    std::vector<Platform::Ref<Skill::IBullet>>* stored = Hub().bullets[id];
    if (!stored) {
        return false;
    }
    // Copy before clearing, since stored points into the hub's own list. Bullets stored as 1, 2, 3
    // come out as 3, 2, 1. The emptied list stays under its id, so GetStoreBullets then yields an
    // empty list and returns false.
    bullets.assign(stored->rbegin(), stored->rend());
    stored->clear();
    return !bullets.empty();
}

void General::ExtraDamage(Enemy::Live* enemy, int damage, int element, int skillId, int bulletId) {
    // The false marks the hit as not critical; otherwise this is the same path as Damage.
    Damage(enemy, damage, element, false, skillId, bulletId);
}

void General::Damage(Enemy::Live* enemy, int damage, int element, bool isCrit, int skillId,
                     int bulletId) {
    if (enemy) {
        ShownHit(*enemy, damage, element, isCrit, skillId, bulletId);
    }
}

void General::AddForce(Enemy::Live* enemy, float power, Platform::Entity* trans) {
    if (enemy) {
        enemy->AddForce(power, trans ? trans : player.get());
    }
}

void General::AddBuff(Buff::BuffTarget* buffTarget, int buffId) {
    if (buffTarget) {
        buffTarget->AddBuff(buffId);
    }
}

void General::EndBuff(Buff::BuffTarget* buffTarget, int buffId) {
    if (buffTarget) {
        buffTarget->EndBuff(buffId);
    }
}

void General::AddTag(Buff::BuffTarget* buffTarget, int buffId) {
    if (buffTarget) {
        buffTarget->AddTag(buffId);
    }
}

void General::EndTag(Buff::BuffTarget* buffTarget, int buffId) {
    if (buffTarget) {
        buffTarget->EndTag(buffId);
    }
}

bool General::HasBuff(Buff::BuffTarget* buffTarget, int buffId) {
    return buffTarget && buffTarget->HasBuff(buffId);
}

bool General::DeadEnemyHasBuff(Enemy::Live* enemy, int buffId) {
    // The dead enemy's list is searched by name, so the id is first turned into the record's
    // Model(). The earlier tests keep that from happening without an enemy or a list.
    return enemy && enemy->dirtyBuffList &&
           enemy->dirtyBuffList->Has(Buff::BuffRecord(buffId).Model());
}

void General::AddOnHitBuff(Buff::BuffTarget* buffTarget) {
    if (!buffTarget) {
        return;
    }
    // The lambda fills in the pooled argument, which replaces the plain id that the other AddBuff
    // overload takes.
    buffTarget->AddBuff(
        Common::Func::ClassPool::Create<Buff::Tool::AddBuffArg>([](Buff::Tool::AddBuffArg& arg) {
            arg.id = Buff::kHitFlashId;
            arg.duration = Buff::kHitFlashSeconds;
            arg.overlay = 0;
            arg.isNeedForceEnd = false;
        }));
}

bool General::HasSp(int sp) {
    // The tool is tested first, so before the script environment exists this returns false without
    // reaching Hub() and its exception.
    return JsTool::ins() && Hub().HasSp(sp);
}

void General::SpKeyCount(int sp, int count) {
    if (JsTool::ins()) {
        // The tool serves only as a gate here; the event itself is raised on the hub.
        Hub().gameEvent.SpKeyCount.Trigger(sp, count);
    }
}

void General::AddSpEffect(int sp) {
    if (JsTool* tool = JsTool::ins()) {
        tool->AddSpecialEffect(sp);
    }
}

void General::AddSpEffectWithCount(int sp, int count) {
    JsTool* tool = JsTool::ins();
    // This entry is a callback that can be unset even when the tool exists, so both are tested.
    if (tool && tool->AddSpecialEffectWithCount) {
        tool->AddSpecialEffectWithCount(sp, count);
    }
}

void General::RemoveSpEffect(int sp) {
    if (JsTool* tool = JsTool::ins()) {
        tool->RemoveSpecialEffect(sp);
    }
}

std::string General::GetSpEventName(int sp) {
    // For example, sp 12 gives "OnGetSp_12".
    return "OnGetSp_" + std::to_string(sp);
}

void General::AddHp(int val) {
    if (JsTool* tool = JsTool::ins()) {
        tool->AddHp(val);
    }
}

void General::AddHpPercent(int val) {
    if (JsTool* tool = JsTool::ins()) {
        tool->AddHpPercent(val);
    }
}

void General::AddExtraHp(int extraHp) {
    if (JsTool* tool = JsTool::ins()) {
        tool->AddExtraHp(extraHp);
    }
}

namespace {
// Used by the two attribute queries, which throw rather than return a number that could pass for a
// real attribute. The operation name goes into the message, as in "General.GetRoleAttr: ...".
JsTool& RequireTool(const char* operation) {
    JsTool* tool = JsTool::ins();
    if (!tool) {
        throw std::runtime_error(std::string("General.") + operation +
                                 ": the script environment does not exist yet");
    }
    return *tool;
}
}  // namespace

float General::GetRoleAttr(const std::string& key) {
    return RequireTool("GetRoleAttr").GetRoleAttr(key);
}

float General::GetFinalBulletAttr(int emitterId, int BulletId, const std::string& attr) {
    return RequireTool("GetFinalBulletAttr").GetFinalBulletAttr(emitterId, BulletId, attr);
}

bool General::CheckRoleHpLess(float val) {
    JsTool* tool = JsTool::ins();
    if (!tool) {
        return false;
    }
    float hp = tool->GetRoleAttr("hp");
    float maxHp = tool->GetRoleAttr("maxHp");
    // Without a maximum there is no ratio to compare.
    if (maxHp == 0) {
        return false;
    }
    // val is a fraction, not a percentage, and the comparison is strict: 30 of 100 hp gives 0.3,
    // which is less than 0.5, but 50 of 100 is not.
    return hp / maxHp < val;
}

}  // namespace Quorvel::SkillGraph::Func
