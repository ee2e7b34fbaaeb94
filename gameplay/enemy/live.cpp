/*
 * Runs an enemy's life: damage, pushes and holds, death, and the check that recycles or moves one
 * that strays from the battle area. Any setHp at 0 or below leads to BeginDeath, which _isDying
 * limits to one run per life. Pushes and counted holds meet in ApplyImmobilize, which derives the
 * bulk collider and the mass from both. Objects are pooled, so Init clears the previous life
 * before Base::Init reads new attributes. Death only shuts the enemy down; handing it back to the
 * pool is Recover's job.
 */
#include "gameplay/enemy/live.h"

#include <algorithm>

#include "common/utils/geometry.h"
#include "common/utils/text.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/processors/event_processor.h"
#include "gameplay/hub/env.h"
#include "gameplay/stage/avatar_pos.h"
#include "gameplay/stage/flow_up_number.h"
#include "platform/core/checked.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Enemy {
namespace {

// The name that ties the repeating call to its cancel; both must use the same one.
constexpr const char* kLostCheck = "CheckLost";
// Seconds of game time a push lasts, and before the bulk collider comes back after a reset.
constexpr float kPushSeconds = 0.5f;
constexpr float kResetColliderSeconds = 1;

// Left and bottom edges inside, right and top edges outside.
bool Contains(const Platform::Rect& rect, glm::vec2 point) {
    return point.x >= rect.xMin() && point.x < rect.xMax() && point.y >= rect.yMin() &&
           point.y < rect.yMax();
}

}  // namespace

const Common::Collections::Map<int, Platform::Color> Live::damageColor = [] {
    Common::Collections::Map<int, Platform::Color> colors;
    colors.Set(0, Platform::Color(1, 1, 1, 1));
    colors.Set(1, Common::Utils::HexToColor("#FF6161"));
    colors.Set(2, Common::Utils::HexToColor("#80DCFF"));
    colors.Set(3, Common::Utils::HexToColor("#D780FF"));
    return colors;
}();

void Live::ShowDamage(int damage, int element, bool crti) {
    GamePlay::Func::FlowUpNumber* numbers = flowUpNumber.get();
    if (damage <= 0 || !showDamge || !numbers) {
        return;
    }
    Platform::Collider2D* avatar = colliderAvatar.get();
    glm::vec3 at = avatar ? avatar->transform().position() : transform().position();
    numbers->AddNumber(at, Common::Utils::SpriteTextNumber(damage), damageColor.Get(element), crti);
}

void Live::OnCreate() {
    Base::OnCreate();
    Platform::Entity& self = entity();
    body2D = Platform::Ref<Platform::Rigidbody2D>(self.GetComponent<Platform::Rigidbody2D>());
    colliderBulk = Platform::Ref<Platform::Collider2D>(self.GetComponent<Platform::Collider2D>());
    eventTarget =
        Platform::Ref<Common::Event::EventTarget>(self.GetComponent<Common::Event::EventTarget>());
    avatarPos =
        Platform::Ref<GamePlay::Func::AvatarPos>(self.GetComponent<GamePlay::Func::AvatarPos>());
    Move* own = self.GetComponent<Move>();
    move = Platform::Ref<Move>(own ? own : self.AddComponent<Move>());
    buffTarget = Platform::Ref<Buff::BuffTarget>(self.GetComponent<Buff::BuffTarget>());
    if (Env* hub = env.get()) {
        flowUpNumber = hub->flowUpNumber;
    }
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        // Buffs are refused until Init enables the target for the first life.
        buffs->setEnabled(false);
    }
    // The listener captures this, so OnDestroy has to remove it; the member keeps the same
    // callable at hand for that.
    forwardEvent_ = [this](std::string eventName, Platform::Value) {
        if (EnemyEventProcessor* processor = EnemyEventProcessor::ins()) {
            processor->Process(eventName, this);
        }
    };
    if (eventTarget) {
        eventTarget->evt.AddListener(forwardEvent_);
    }
    if (body2D) {
        // The body's own mass, which ApplyImmobilize puts back when a hold ends.
        mass = body2D->mass();
    }
}

void Live::OnDestroy() {
    if (eventTarget) {
        eventTarget->evt.RemoveListener(forwardEvent_);
    }
    CancelForce();
    OnInit.Clear();
    OnHit.Clear();
    OnDead.RemoveAll();
    OnImmobilize.Clear();
    Base::OnDestroy();
}

// Stored unclamped, so overkill leaves a negative value. Repeated calls at 0 or below on a dying
// enemy stop in BeginDeath.
void Live::setHp(int value) {
    _hp = value;
    if (value <= 0) {
        OnDeath();
    }
}

// A push and any number of holds can overlap; the enemy is free only when the push has ended and
// the count is back to 0. A dead or dying enemy never counts as held.
bool Live::immobilize() const {
    return _hp > 0 && !_isDying && (_isForcing || _immobilizes > 0);
}

void Live::setIsForcing(bool value) {
    _isForcing = value;
    ApplyImmobilize();
}

void Live::setImmobilizes(int value) {
    _immobilizes = value;
    ApplyImmobilize();
}

void Live::ApplyImmobilize() {
    bool immobile = immobilize();
    // A dying enemy keeps its bulk collider off: the end of a push or of a hold after the death
    // must not give a corpse its body back.
    if (colliderBulk) {
        colliderBulk->setEnabled(!immobile && !_isDying);
    }
    if (body2D) {
        body2D->setMass(immobile ? kHeldMass : mass);
    }
    OnImmobilize.Trigger(immobile);
}

// The flags exist from the ending of the buffs at death until the next Init; outside that span the
// answer is false.
bool Live::DeadEnemyHasBuff(const std::string& buffName) const {
    return dirtyBuffList && dirtyBuffList->Has(buffName);
}

void Live::Init(int monsterId) {
    // The previous life's buffs end before its counts are reset: ending them afterwards would
    // undo holds and marks that the reset already cleared. Adds stay refused meanwhile, so a
    // thaw leaves nothing behind for the new life.
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        buffs->setEnabled(false);
        buffs->EndAllBuffs();
    }
    // A positive placeholder until Base::Init reads the record; 0 would start the death path.
    setHp(1);
    // A push cut short by a recycle must not hold the next life.
    _isForcing = false;
    // Reports the release through OnImmobilize. _isDying may still be set from the last life,
    // which keeps the collider off here, so it is enabled explicitly further down.
    setImmobilizes(0);
    residentTime = 0;
    if (body2D) {
        body2D->setMass(mass);
    }
    vulnerable = 0;
    _isDying = false;
    if (colliderBulk) {
        colliderBulk->setEnabled(true);
    }
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        buffs->setEnabled(true);
    }
    if (colliderAvatar) {
        colliderAvatar->entity().SetActive(true);
    }
    CancelForce();
    // Raises EnemySpawn, so hub listeners run before counter and dirtyBuffList are reset and
    // before OnInit.
    Base::Init(monsterId);
    counter = {};
    dirtyBuffList = nullptr;
    OnInit.Trigger(monsterId);
    if (checkLost) {
        StartLostCheck();
    }
}

void Live::Recover() {
    StopLostCheck();
    CancelForce();
    Base::Recover();
}

void Live::StartLostCheck() {
    // One check per enemy: a pooled enemy starts a new life without a second repeating call.
    StopLostCheck();
    // The one-second period matters: CheckLost takes 1 off residentTime per call, treating each
    // call as a second.
    Platform::InvokeRepeating(*this, kLostCheck, 0, 1, [this] { CheckLost(); });
}

void Live::StopLostCheck() {
    Platform::CancelInvoke(*this, kLostCheck);
}

bool Live::BeginDeath() {
    if (_isDying) {
        return false;
    }
    // Set before any listener runs or any buff ends, so damage they cause cannot start a second
    // death.
    _isDying = true;
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        buffs->setEnabled(false);
    }
    OnDead.Trigger();
    if (eventTarget) {
        eventTarget->Trigger("OnDead");
    }
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        // The buffs end after the OnDead listeners have run. Their flags are kept so that
        // EnemyDead listeners, which come later, can still ask DeadEnemyHasBuff.
        dirtyBuffList =
            std::make_shared<Common::Func::Flags<std::string>>(buffs->EndAllBuffsWithFlags());
    }
    if (colliderBulk) {
        colliderBulk->setEnabled(false);
    }
    if (colliderAvatar) {
        colliderAvatar->entity().SetActive(false);
    }
    return true;
}

void Live::OnDeath() {
    if (!BeginDeath()) {
        return;
    }
    if (env) {
        env->gameEvent.EnemyDead.Trigger(Platform::Ref<Base>(this));
    }
    if (checkLost) {
        StopLostCheck();
    }
}

// Ends the life without raising EnemyDead. The repeating lost check stays scheduled, but returns
// early while _isDying is set.
void Live::Remove() {
    BeginDeath();
}

// Resistance applies first, then vulnerability in percent: 100 damage at resistance 0.25 gives 75,
// and vulnerable 20 makes it 75 * 120 / 100 = 90. The result is written back into the caller's
// data.
void Live::GetDamage(DamageData& data) {
    float resist = elementResist.Get(data.element);
    if (resist > 0) {
        data.val = Platform::TruncateToInt((1.0f - resist) * static_cast<float>(data.val));
    }
    if (vulnerable > 0) {
        data.val = Platform::CheckedDiv(
            Platform::WrapMul(data.val, Platform::WrapAdd(vulnerable, 100)), 100);
    }
    // A lethal hit raises EnemyDead in here, before the damage events below. Those report the full
    // value, even beyond the hit points that were left.
    GetDamage(data.val);
    if (!env) {
        return;
    }
    GameEvent& events = env->gameEvent;
    events.CauseDamage.Trigger(data.val);
    events.ElementDamage.Trigger(data.element, data.val);
    if (data.skillId != 0) {
        events.SkillDamage.Trigger(data.skillId, data.val);
    }
    events.RoleDamage.Trigger(env->roleId, data.val);
}

void Live::GetDamage(int damage) {
    setHp(Platform::WrapSub(_hp, damage));
    // On a killing blow this follows the death sequence, which setHp has already run.
    OnHit.Trigger(damage);
}

void Live::Execute() {
    if (eventTarget) {
        eventTarget->Trigger("OnExecute");
    }
    // The plain overload skips resistance, vulnerability and the hub's damage events. At 80 of 80
    // hit points the enemy ends at -100.
    GetDamage(Platform::WrapAdd(maxHp, 100));
}

void Live::AddForce(float val, Platform::Entity* trans) {
    if (val == 0) {
        return;
    }
    Push(val, trans);
}

Platform::Task<void> Live::Push(float val, Platform::Entity* trans) {
    // A new push replaces the running wait, so its half second starts over instead of adding up.
    CancelForce();
    glm::vec3 from = trans                ? trans->transform().position()
                     : env && env->player ? env->player->transform().position()
                                          : transform().position();
    // From the enemy's own position the direction is zero: no push, never NaN.
    glm::vec2 direction = Common::Utils::Normalized(glm::vec2(transform().position() - from));
    if (body2D) {
        body2D->setVelocity(direction * val);
    }
    setIsForcing(true);
    ForceWaitCo = Common::Utils::Delay(this, kPushSeconds);
    co_await ForceWaitCo.task;
    if (body2D) {
        body2D->setVelocity(glm::vec2(0));
    }
    setIsForcing(false);
    CancelForce();
}

void Live::CancelForce() {
    ForceWaitCo.co.Stop();
    ForceWaitCo = {};
}

void Live::ResetColPlayer() {
    ResetBulk();
}

Platform::Task<void> Live::ResetBulk() {
    co_await Common::Utils::Delay(this, kResetColliderSeconds).task;
    // The collider may have gone during the one-second wait.
    if (!colliderBulk) {
        co_return;
    }
    colliderBulk->setEnabled(false);
    // Back on only where the hold rule allows it: never on a dying or held enemy.
    colliderBulk->setEnabled(!_isDying && !immobilize());
}

void Live::CheckLost() {
    if (_isDying || _hp <= 0) {
        return;
    }
    residentTime = std::max(residentTime - 1, 0.0f);
    if (!env) {
        return;
    }
    glm::vec2 position(transform().position());
    // Lost means outside both rectangles; being inside either one is enough to stay.
    if (!Contains(env->viewRectOver.rect, position) &&
        !Contains(env->outterSpawnRect.rect, position)) {
        OnLost();
    }
}

void Live::OnLost() {
    if (isResident || residentTime > 0) {
        return;
    }
    Generator* generator = env ? env->enemiesGenerator.get() : nullptr;
    // Only a monster that an entry still spawns is moved back to the ring. It skips Init, so its
    // life continues with its current hit points.
    if (!generator || !generator->IsSpawning(id)) {
        Recover();
        return;
    }
    if (Buff::BuffTarget* buffs = buffTarget.get()) {
        buffs->EndAllBuffs();
    }
    transform().setPosition(generator->randomPos());
}

}  // namespace Quorvel::Enemy
