/*
 * Takes a thrown spear from launch to its return. OnBulletInit starts the mover, OnInserted makes
 * the spear collectable and starts a timed recover, and either OnPickUp or that timer recovers the
 * bullet, whose OnRecover hook leads to OnBulletRecover. Contacts with enemies and bullets run
 * separately through the trigger handlers and apply the specials, with damage for enemies only.
 * landed_ limits the pick-up rewards to one per landing, and the bonus for the next hit lives in a
 * scene variable between pick-up and contact.
 */
#include "gameplay/skill/spear/spear.h"

#include <stdexcept>
#include <string>

#include "common/func/chance.h"
#include "common/utils/geometry.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/skill/skill_stats.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "platform/graph/variables.h"
#include "platform/tasks/scheduler.h"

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

// Without an Env no special counts as held, so the effects that depend on one are skipped.
bool HasSp(int sp) {
    Env* env = Env::ins();
    return env && env->HasSp(sp);
}

// Throws when there are no variables, so callers can use the reference without a check.
Platform::Graph::Variables& SceneVars(SkillGraph::Func::General& general) {
    Platform::Graph::Variables* vars = general.SceneVar();
    if (!vars) {
        throw std::logic_error("Spear: the scene declares no graph variables (\"spearNextAtk\")");
    }
    return *vars;
}

// Adds to what is stored, so two pick-ups without a reset between them raise the value by 2 when
// `by` is 1. An overflowing sum wraps around.
void AddToSceneVar(SkillGraph::Func::General& general, const char* name, int by) {
    Platform::Graph::Variables& vars = SceneVars(general);
    vars.Set(name, Platform::Value(Platform::WrapAdd(vars.GetInt(name), by)));
}

// Does nothing while the hub, the player or the player's BuffTarget is missing.
void AddPlayerBuff(int buffId) {
    Env* env = Env::ins();
    Platform::Entity* player = env ? env->player.get() : nullptr;
    if (auto* target = player ? player->GetComponent<Buff::BuffTarget>() : nullptr) {
        target->AddBuff(buffId);
    }
}

}  // namespace

void Spear::OnCreate() {
    if (!general) {
        Platform::Entity& self = entity();
        auto* own = self.GetComponent<SkillGraph::Func::General>();
        general = Platform::Ref<SkillGraph::Func::General>(
            own ? own : self.AddComponent<SkillGraph::Func::General>());
    }
    // The handlers are kept in members because OnDestroy has to pass the same ones to Remove.
    onInit_ = [this] { OnBulletInit(); };
    onRecover_ = [this] { OnBulletRecover(); };
    onInserted_ = [this] { OnInserted(); };
    onEnemy_ = [this](Platform::Collider2D& col) { OnEnemy(col); };
    onBullet_ = [this](Platform::Collider2D& col) { OnBullet(col); };
    onPickUp_ = [this](Platform::Collider2D& col) { OnPickUp(col); };
    if (Skill::IBullet* b = bullet.get()) {
        // Remembers which bullet was subscribed to, so OnDestroy unsubscribes from that one even
        // if `bullet` has been set to another since.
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

// Hiding the item on enable as well as on disable means a reused spear starts without a pick-up
// area, whatever state its last use ended in.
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

SkillGraph::Func::General& Spear::Facade() const {
    SkillGraph::Func::General* facade = general.get();
    if (!facade) {
        throw std::logic_error("Spear '" + entity().name() + "': its General is gone");
    }
    return *facade;
}

void Spear::OnBulletInit() {
    Skill::IBullet* b = bullet.get();
    GamePlay::Func::MoveInsertGround* mover = moveInsertGround.get();
    if (!b || !mover) {
        return;
    }
    landed_ = false;
    ++Skill::SkillStats::ins().spearThrows;
    // The speed is in place before Direct is called. The duration attribute is in milliseconds, so
    // 1500 is passed on as 1.5 seconds.
    mover->speed = b->attr.GetVal("startSpeed");
    mover->Direct(b->direction, Common::Utils::MillisecondToSecond(b->attr.GetVal("duration")));
}

void Spear::OnInserted() {
    if (Platform::Collider2D* item = colItem.get()) {
        item->entity().SetActive(true);
    }
    landed_ = true;
    Facade().StoreBullet(bullet.get());
    // Cancelling first restarts the wait on a repeated landing instead of leaving two calls
    // pending.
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
    // Also runs while the scene is torn down, when the facade may already be gone.
    if (SkillGraph::Func::General* facade = general.get()) {
        facade->RemoveStoreBullet(bullet.get());
    }
}

void Spear::OnBullet(Platform::Collider2D& col) {
    SpearEffect(col);
}

void Spear::OnEnemy(Platform::Collider2D& col) {
    // The specials come before the damage, so a buff added by this contact is requested before the
    // hit is dealt.
    SpearEffect(col);
    SkillGraph::Func::General& facade = Facade();
    Platform::Ref<Enemy::Live> enemy;
    Skill::IBullet* b = bullet.get();
    // Returning here leaves kNextAtk untouched, so the bonus is kept for a contact that does deal
    // damage.
    if (!facade.ColToEnemy(&col, enemy) || !b) {
        return;
    }
    float critChance = b->attr.GetVal("critChance");
    int critMul = Platform::TruncateToInt(b->attr.GetVal("critMul"));
    int atk = Platform::TruncateToInt(b->attr.GetVal("atk"));
    bool isCrit = Common::Func::Chance(critChance).pass();
    int v = Skill::Func::Bullet::Damage::HitValue(atk, critMul, 0, b->damageScale, isCrit);
    Platform::Graph::Variables& vars = SceneVars(facade);
    int n = vars.GetInt(kNextAtk);
    // Without a bonus v is passed on as it is, with no detour through float; otherwise the raised
    // value loses its fraction.
    int damage = n != 0 ? Platform::TruncateToInt(Common::Utils::PercentIncrease(
                              static_cast<float>(v), static_cast<float>(n)))
                        : v;
    // Skill and bullet id 0: the spear's hits count toward no skill's damage total.
    facade.Damage(enemy.get(), damage, b->elementType, isCrit, 0, 0);
    // The bonus is used up by one hit: a second enemy struck by the same throw takes the plain
    // value.
    vars.Set(kNextAtk, Platform::Value(0));
}

void Spear::SpearEffect(Platform::Collider2D& col) {
    SkillGraph::Func::General& facade = Facade();
    Platform::Ref<Buff::BuffTarget> target;
    if (!facade.ColToBuffTarget(&col, target)) {
        return;
    }
    struct Element {
        int add;      // the special that adds the buff
        int consume;  // the special that consumes it
        int buff;
        int emitter;  // dropped on consumption; 0: the event "IceBroken" instead
    };
    static constexpr Element kElements[] = {{516, 517, kBurn, kExplosion},
                                            {518, 519, kFrozen, 0},
                                            {520, 521, kElectrified, kLightning}};
    // The target may die of a buff (and its object go) part-way: the facade's buff operations
    // do nothing for a holder that is gone.
    for (const Element& e : kElements) {
        // Adding comes before consuming, so with both 516 and 517 one contact can add kBurn, find
        // it at once, drop kExplosion and end the buff again.
        if (HasSp(e.add)) {
            facade.AddBuff(target.get(), e.buff);
        }
        if (HasSp(e.consume) && facade.HasBuff(target.get(), e.buff)) {
            if (e.emitter != 0) {
                DropBullet(e.emitter);
            } else {
                facade.TriggerTargetEvent(&col, "IceBroken");
            }
            // Ended once its effect is out, so the next consumption needs the buff to be added
            // anew.
            facade.EndBuff(target.get(), e.buff);
        }
    }
}

void Spear::OnPickUp(Platform::Collider2D&) {
    if (!landed_) {
        return;  // a second touch of the same landing, or a spear not yet stuck
    }
    // Cleared before the rewards, so a touch arriving while they are handed out returns at the
    // check above.
    landed_ = false;
    Platform::CancelInvoke(*this, kRecoverCall);
    ++Skill::SkillStats::ins().spearPickUps;
    SkillGraph::Func::General& facade = Facade();
    if (HasSp(501)) {
        AddPlayerBuff(30013);
    }
    if (HasSp(502)) {
        facade.AddSpEffect(502);
    }
    if (HasSp(503)) {
        // Set rather than added: several pick-ups before the next hit still leave 10.
        SceneVars(facade).Set(kNextAtk, Platform::Value(10));
    }
    if (HasSp(508)) {
        facade.AddHp(1);
    }
    // Pairs of a special and the player buff it grants; each is checked by itself, so holding all
    // three grants all three.
    static constexpr int kPlayerBuffs[][2] = {{509, 30014}, {510, 30015}, {511, 30016}};
    for (const auto& [sp, buff] : kPlayerBuffs) {
        if (HasSp(sp)) {
            AddPlayerBuff(buff);
        }
    }
    if (HasSp(513)) {
        AddToSceneVar(facade, kFlashCdReduce, 1);
    }
    if (HasSp(528)) {
        DropBullet(kPickUpBlast);
    }
    if (HasSp(524)) {
        AddToSceneVar(facade, kRecallCdReduce, 1);
    }
    for (int sp : {526, 527}) {
        if (HasSp(sp)) {
            facade.AddSpEffect(sp);
        }
    }
    // Comes last because the blast above is dropped at the spear's own position, which has to be
    // read before the bullet is recovered.
    InvokeRecover();
}

// Uses the position at the time of the call: the point of contact for the element specials, the
// resting place for a pick-up.
void Spear::DropBullet(int emitterId) const {
    Facade().DropBullet(emitterId, entity().transform().position());
}

Spear* GetSpear(Platform::Entity& entity) {
    return entity.GetComponent<Spear>();
}

}  // namespace Quorvel::SkillImpl
