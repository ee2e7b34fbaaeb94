#include "gameplay/skill/spear/spear.h"

#include <string>

#include "common/event/event_target.h"
#include "common/event/event_target_collector.h"
#include "common/func/chance.h"
#include "common/utils/geometry.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/skill/skill_stats.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "platform/graph/graph_machine.h"
#include "platform/graph/scene_variables.h"
#include "platform/tasks/scheduler.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::SkillImpl {
namespace {

constexpr const char* kRecoverCall = "InvokeRecover";
constexpr const char* kNextAtk = "spearNextAtk";
constexpr const char* kFlashCdReduce = "spearFlashNextCdReduce";
constexpr const char* kRecallCdReduce = "spearRecallNextCdReduce";

// Buffs and emitters of the spear's specials.
constexpr int kBurn = 20001;
constexpr int kFrozen = 20003;
constexpr int kElectrified = 20004;
constexpr int kExplosion = 80001;
constexpr int kLightning = 82001;
constexpr int kPickUpBlast = 85004;

bool HasSp(int sp) {
    Env* env = Env::ins();
    return env && env->HasSp(sp);
}

// The living enemy behind a collider, or nothing.
Enemy::Live* LivingEnemy(Platform::Collider2D& col) {
    Enemy::Live* live = col.entity().GetComponent<Enemy::Live>();
    if (!live) {
        if (auto* collector = col.entity().GetComponent<Enemy::Collector>()) {
            live = collector->enemy.get();
        }
    }
    return live && live->hp() > 0 && !live->isDying() ? live : nullptr;
}

// The buff holder behind a collider, or nothing.
Buff::BuffTarget* BuffHolder(Platform::Collider2D& col) {
    if (auto* target = col.entity().GetComponent<Buff::BuffTarget>()) {
        return target;
    }
    auto* collector = col.entity().GetComponent<Buff::BuffTargetCollector>();
    return collector ? collector->buffTarget.get() : nullptr;
}

// Fires `eventName` on the collider's event target, or on the one its collector names, or as
// a graph custom event on the collector's graph host.
void TriggerTargetEvent(Platform::Collider2D& col, const std::string& eventName) {
    if (auto* target = col.entity().GetComponent<Common::Event::EventTarget>()) {
        target->Trigger(eventName);
        return;
    }
    auto* collector = col.entity().GetComponent<Common::Event::EventTargetCollector>();
    if (!collector) {
        return;
    }
    if (Common::Event::EventTarget* target = collector->eventTarget.get()) {
        target->Trigger(eventName);
    } else if (Platform::Entity* flow = collector->flow.get()) {
        if (auto* machine = flow->GetComponent<Platform::Graph::GraphMachine>()) {
            machine->TriggerCustomEvent(eventName, {});
        }
    }
}

Platform::Graph::Variables& SceneVars(Platform::World& world) {
    Platform::Graph::SceneVariables* scene = Platform::Graph::SceneVariables::Active(world);
    if (!scene) {
        throw std::logic_error("Spear: the scene declares no graph variables (\"spearNextAtk\")");
    }
    return scene->variables();
}

void AddToSceneVar(Platform::World& world, const char* name, int by) {
    Platform::Graph::Variables& vars = SceneVars(world);
    vars.Set(name, Platform::Value(Platform::WrapAdd(vars.GetInt(name), by)));
}

void AddSpEffect(int sp) {
    if (JsTool* tool = JsTool::ins()) {
        tool->AddSpecialEffect(sp);
    }
}

void AddPlayerBuff(int buffId) {
    Env* env = Env::ins();
    Platform::Entity* player = env ? env->player.get() : nullptr;
    if (auto* target = player ? player->GetComponent<Buff::BuffTarget>() : nullptr) {
        target->AddBuff(buffId);
    }
}

}  // namespace

void Spear::OnCreate() {
    onInit_ = [this] { OnBulletInit(); };
    onRecover_ = [this] { OnBulletRecover(); };
    onInserted_ = [this] { OnInserted(); };
    onEnemy_ = [this](Platform::Collider2D& col) { OnEnemy(col); };
    onBullet_ = [this](Platform::Collider2D& col) { OnBullet(col); };
    onPickUp_ = [this](Platform::Collider2D& col) { OnPickUp(col); };
    if (Skill::IBullet* b = bullet.get()) {
        bound_ = bullet;
        b->OnInit.Add(onInit_);
        b->OnRecover.Add(onRecover_);
    }
    triggers_Enmey.Add(onEnemy_);
    triggers_ItemTouch.Add(onPickUp_);
    triggers_Bullet.Add(onBullet_);
    if (GamePlay::Func::MoveInsertGround* mover = moveInsertGround.get()) {
        boundMover_ = moveInsertGround;
        mover->OnInserted.Add(onInserted_);
    }
}

void Spear::OnDestroy() {
    if (Skill::IBullet* b = bound_.get()) {
        b->OnInit.Remove(onInit_);
        b->OnRecover.Remove(onRecover_);
    }
    if (GamePlay::Func::MoveInsertGround* mover = boundMover_.get()) {
        mover->OnInserted.Remove(onInserted_);
    }
    triggers_Enmey.Remove(onEnemy_);
    triggers_ItemTouch.Remove(onPickUp_);
    triggers_Bullet.Remove(onBullet_);
}

void Spear::OnEnable() {
    HideItem();
}

void Spear::OnDisable() {
    HideItem();
}

void Spear::HideItem() const {
    if (Platform::Collider2D* item = colItem.get()) {
        item->entity().SetActive(false);
    }
}

void Spear::OnBulletInit() {
    Skill::IBullet* b = bullet.get();
    GamePlay::Func::MoveInsertGround* mover = moveInsertGround.get();
    if (!b || !mover) {
        return;
    }
    landed_ = false;
    ++Skill::SkillStats::ins().spearThrows;
    mover->speed = b->attr.GetVal("startSpeed");
    mover->Direct(b->direction, Common::Utils::MillisecondToSecond(b->attr.GetVal("duration")));
}

void Spear::OnInserted() {
    if (Platform::Collider2D* item = colItem.get()) {
        item->entity().SetActive(true);
    }
    landed_ = true;
    Env* env = Env::ins();
    if (env && bullet) {
        env->bullets.Add(bullet->id(), bullet);
    }
    Platform::CancelInvoke(*this, kRecoverCall);
    Platform::Invoke(*this, kRecoverCall, kWaitSeconds, [this] { InvokeRecover(); });
}

void Spear::InvokeRecover() {
    if (Skill::IBullet* b = bullet.get()) {
        b->Recover();
    }
}

void Spear::OnBulletRecover() {
    landed_ = false;
    // A delayed call outlives the pooled object's use; the next throw must not inherit it.
    Platform::CancelInvoke(*this, kRecoverCall);
    Env* env = Env::ins();
    if (env && bullet) {
        env->bullets.Remove(bullet->id(), bullet);
    }
}

void Spear::OnBullet(Platform::Collider2D& col) {
    SpearEffect(col);
}

void Spear::OnEnemy(Platform::Collider2D& col) {
    SpearEffect(col);
    Enemy::Live* enemy = LivingEnemy(col);
    Skill::IBullet* b = bullet.get();
    if (!enemy || !b) {
        return;
    }
    float critChance = b->attr.GetVal("critChance");
    int critMul = Platform::TruncateToInt(b->attr.GetVal("critMul"));
    int atk = Platform::TruncateToInt(b->attr.GetVal("atk"));
    bool isCrit = Common::Func::Chance(critChance).pass();
    int v = Skill::Func::Bullet::Damage::HitValue(atk, critMul, 0, b->damageScale, isCrit);
    Platform::Graph::Variables& vars = SceneVars(world());
    int n = vars.GetInt(kNextAtk);
    int damage = n != 0 ? Platform::TruncateToInt(Common::Utils::PercentIncrease(
                              static_cast<float>(v), static_cast<float>(n)))
                        : v;
    Enemy::Live::DamageData hit{damage, b->elementType, 0, 0};
    enemy->GetDamage(hit);
    vars.Set(kNextAtk, Platform::Value(0));
}

void Spear::SpearEffect(Platform::Collider2D& col) {
    Buff::BuffTarget* target = BuffHolder(col);
    if (!target) {
        return;
    }
    Platform::Ref<Buff::BuffTarget> alive(target);
    struct Element {
        int add;      // the special that adds the buff
        int consume;  // the special that consumes it
        int buff;
        int emitter;  // dropped on consumption; 0: the event "IceBroken" instead
    };
    static constexpr Element kElements[] = {{516, 517, kBurn, kExplosion},
                                            {518, 519, kFrozen, 0},
                                            {520, 521, kElectrified, kLightning}};
    for (const Element& e : kElements) {
        if (HasSp(e.add) && alive) {
            alive->AddBuff(e.buff);
        }
        if (HasSp(e.consume) && alive && alive->HasBuff(e.buff)) {
            if (e.emitter != 0) {
                DropBullet(e.emitter);
            } else {
                TriggerTargetEvent(col, "IceBroken");
            }
            if (alive) {
                alive->EndBuff(e.buff);
            }
        }
    }
}

void Spear::OnPickUp(Platform::Collider2D&) {
    if (!landed_) {
        return;  // a second touch of the same landing, or a spear not yet stuck
    }
    landed_ = false;
    Platform::CancelInvoke(*this, kRecoverCall);
    ++Skill::SkillStats::ins().spearPickUps;
    if (HasSp(501)) {
        AddPlayerBuff(30013);
    }
    if (HasSp(502)) {
        AddSpEffect(502);
    }
    if (HasSp(503)) {
        SceneVars(world()).Set(kNextAtk, Platform::Value(10));
    }
    if (HasSp(508)) {
        if (JsTool* tool = JsTool::ins()) {
            tool->AddHp(1);
        }
    }
    static constexpr int kPlayerBuffs[][2] = {{509, 30014}, {510, 30015}, {511, 30016}};
    for (const auto& [sp, buff] : kPlayerBuffs) {
        if (HasSp(sp)) {
            AddPlayerBuff(buff);
        }
    }
    if (HasSp(513)) {
        AddToSceneVar(world(), kFlashCdReduce, 1);
    }
    if (HasSp(528)) {
        DropBullet(kPickUpBlast);
    }
    if (HasSp(524)) {
        AddToSceneVar(world(), kRecallCdReduce, 1);
    }
    for (int sp : {526, 527}) {
        if (HasSp(sp)) {
            AddSpEffect(sp);
        }
    }
    InvokeRecover();
}

void Spear::DropBullet(int emitterId) const {
    Env* env = Env::ins();
    Skill::Emitter* emitter = env ? env->emitters.Get(emitterId).get() : nullptr;
    if (emitter) {
        emitter->CreateBullet(entity().transform().position());
    }
}

Spear* GetSpear(Platform::Entity& entity) {
    return entity.GetComponent<Spear>();
}

}  // namespace Quorvel::SkillImpl
