/*
 * Turns timer expiries and direct calls into pooled bullets. OnCreate must find the hub, and Init
 * then gives the emitter the id under which the script layer answers for its numbers; from there
 * the fixed step drives the timer, and OnTimer runs the callback, empties the attribute cache and
 * sets the next interval. A create operation first fixes template, limit, parent and host in a
 * Shot, then a coroutine takes the bullet, sets it up and starts it. Because the emitter can be
 * destroyed while a coroutine waits, the launch steps hold a Ref to it and look at that again
 * afterwards.
 */
#include "gameplay/skill/emitter.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "common/object_pool/pool_extensions.h"
#include "common/resource/assets_reference_collector.h"
#include "common/utils/geometry.h"
#include "common/utils/randomness.h"
#include "config/cfg/cfg_ejector.h"
#include "config/loader/config.h"
#include "gameplay/enemy/searching.h"
#include "gameplay/hub/bullet_amount.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/bind_while_alive.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/graph/object_variables.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill {

void Emitter::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    if (!env) {
        throw std::logic_error("Emitter: no battle hub (Quorvel::Env) exists when '" +
                               entity().name() + "' is made");
    }
    res = Platform::Ref<Res>(Res::ins());
    bulletAmount =
        Platform::Ref<GamePlay::Setting::BulletAmount>(GamePlay::Setting::BulletAmount::ins());
    objLayer = env->objLayer;
    // A script may keep a copy of getFunc or of timer.OnTimer: once the emitter is destroyed
    // they answer 0 and do nothing.
    const Platform::Ref<Emitter> self(this);
    attr.getFunc = [self](std::string key) {
        const Emitter* emitter = self.get();
        return emitter ? emitter->FetchAttr(key) : 0.0f;
    };
    // Kept in a member because OnDestroy has to remove the very handler that was added here.
    onTimer_ = Platform::BindWhileAlive<void()>(this, &Emitter::OnTimer);
    timer.OnTimer.Add(onTimer_);
}

void Emitter::OnDestroy() {
    onInit = nullptr;
    excute = nullptr;
    excutePos = nullptr;
    attr.getFunc = nullptr;
    timer.OnTimer.Remove(onTimer_);
}

// The timer runs from creation on, even before Init; OnTimer is what ignores expiries while the id
// is 0.
void Emitter::OnFixedUpdate(float fixedDeltaTime) {
    timer.Tick(fixedDeltaTime);
}

// The getter behind `attr`, so it runs on a cache miss. The key is looked up under the current
// `_id`, and without a script layer every attribute reads as 0, the cool-down included.
float Emitter::FetchAttr(const std::string& key) const {
    JsTool* tool = JsTool::ins();
    return tool ? tool->GetEmitterAttr(_id, key) : 0.0f;
}

int Emitter::bulletId() {
    return Platform::TruncateToInt(attr.GetVal("bulletId"));
}

float Emitter::GetAttr(const std::string& attrName) {
    return attr.GetVal(attrName);
}

void Emitter::Init(int ejectorId) {
    // The record first: an id the table lacks leaves the emitter unarmed instead of firing
    // at every fixed step under an id nothing answers for.
    const cfg::ejector& record = GamePlay::Setting::Config::cfg_ejector()->Get(ejectorId);
    _id = ejectorId;
    skillId = record.Belongskillid();
    durative_ = record.IsDurative();
    // Id, skill and durative flag are set before the emitter is registered, and onInit comes last,
    // so the callback can already read them and find the emitter in the hub.
    env->emitters.Set(ejectorId, Platform::Ref<Emitter>(this));
    if (onInit) {
        onInit();
    }
}

void Emitter::OnTimer() {
    if (_id == 0) {
        return;
    }
    // The exception is held back until the cycle has been closed, then passed on to the timer's
    // caller, so a failing callback is still reported.
    std::exception_ptr failure;
    try {
        if (excute) {
            excute();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The shot ends even when its callback failed: without the restart the interval stays as
    // it was (0 before the first shot) and the emitter would fire at every fixed step.
    attr.Clear();
    // The cache was emptied just before, so the new interval is built from freshly fetched values,
    // while the callback still worked with those cached during the cycle that has ended.
    ResetCoolDown();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The attributes are in milliseconds and the timer in seconds: a coolDown of 3000 gives 3 s, and a
// durative ejector with a duration of 2000 gets 5 s. The reduction total goes back to 0 first, on
// the skip path too, so each cycle has its full allowance.
void Emitter::ResetCoolDown() {
    coolDownReducePer = 0;
    if (skipDefaultCd) {
        timer.setInterval(skipCoolDown);
        return;
    }
    float coolDown = attr.GetVal("coolDown");
    if (durative_) {
        timer.setInterval((coolDown + attr.GetVal("duration")) / 1000);
    } else {
        timer.setInterval(coolDown / 1000);
    }
}

bool Emitter::ReduceCoolDown(float time) {
    if (durative_) {
        if (coolDownReducePer + time > attr.GetVal("coolDown") / 1000) {
            return false;
        }
        coolDownReducePer += time;
    }
    timer.Reduce(time);
    return true;
}

void Emitter::SetCoolDownPro(bool skip, float cd) {
    skipDefaultCd = skip;
    skipCoolDown = cd;
}

// Runs again for each shot, so the script layer can change the template between shots. Each
// failing path empties bulletAsset; otherwise PrepareShot would go on with the template of the
// shot before.
void Emitter::GetBulletAsset() {
    JsTool* tool = JsTool::ins();
    if (!tool) {
        Platform::Log::ErrorF("Emitter {}: no script layer answers for its bullet model", _id);
        bulletAsset = nullptr;
        return;
    }
    std::optional<std::string> model = tool->GetEmitterBulletModel(_id);
    if (!model) {
        entity().SetActive(false);
        bulletModel.clear();
        bulletAsset = nullptr;
        return;
    }
    bulletModel = *model;
    Res* resources = res.get();
    bulletAsset =
        resources && resources->bullets ? resources->bullets->GetAsset(bulletModel) : nullptr;
}

// Copies what the shot needs out of the members, since a later shot may change bulletAsset while
// this bullet is still loading. The limit stays -1 when there are no amount settings.
bool Emitter::PrepareShot(Shot& shot) {
    GetBulletAsset();
    if (!bulletAsset) {
        return false;
    }
    shot.asset = bulletAsset;
    const GamePlay::Setting::BulletAmount* amounts = bulletAmount.get();
    shot.limit = amounts ? amounts->Get(bulletId()) : -1;
    shot.parent = objLayer;
    shot.host = env;
    return true;
}

// Only the upper end is cut: 1500 becomes 1000, while zero or a negative count passes through and
// the callers' loops then create nothing.
int Emitter::VolleySize(int num) const {
    if (num > kMaxVolley) {
        Platform::Log::WarningF("Emitter {}: a volley of {} bullets is cut to {}", _id, num,
                                kMaxVolley);
        return kMaxVolley;
    }
    return num;
}

// Static and working on its own copy of the Shot, so it can finish after the emitter is gone. A
// parent destroyed in the meantime leaves the bullet without one.
Platform::Task<Platform::Ref<Platform::Entity>> Emitter::Take(Shot shot, glm::vec3 pos) {
    Platform::Ref<Platform::Entity> bullet =
        co_await Common::ObjectPool::PoolExtensions::CreateFromPool(shot.asset, shot.host.get(),
                                                                    shot.limit);
    if (!bullet) {
        co_return bullet;
    }
    Platform::Entity* parent = shot.parent.get();
    bullet->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    // Placed after the parenting, so that the change of parent cannot move the bullet away from
    // `pos`.
    bullet->transform().setPosition(pos);
    co_return bullet;
}

// The last step of a launch: position and direction must be set before it, as Init may read them.
// A bullet without an IBullet is neither counted nor recovered and stays where it was placed.
void Emitter::Start(Platform::Entity& bullet, Emitter* self) {
    if (auto* ibullet = bullet.GetComponent<IBullet>()) {
        if (self) {
            ++self->bulletsStarted_;
            ibullet->Init(self);
        } else {
            // The emitter was destroyed while the bullet loaded: nothing can start it.
            Common::ObjectPool::PoolExtensions::PoolRecover(&bullet);
        }
    }
}

Platform::Task<Platform::Ref<Platform::Entity>> Emitter::CreateBullet(glm::vec3 pos,
                                                                      Platform::Entity* parent) {
    Shot shot;
    if (!PrepareShot(shot)) {
        co_return Platform::Ref<Platform::Entity>();
    }
    shot.parent = Platform::Ref<Platform::Entity>(parent);
    // Taken before the wait, because `this` may no longer exist when the coroutine resumes; the
    // parent is held by a Ref for the same reason.
    Platform::Ref<Emitter> self(this);
    Platform::Ref<Platform::Entity> bullet = co_await Take(std::move(shot), pos);
    if (bullet) {
        Start(*bullet, self.get());
    }
    co_return bullet;
}

Platform::Task<Platform::Ref<Platform::Entity>> Emitter::CreateBullet(glm::vec3 pos) {
    return CreateBullet(glm::vec3(pos.x, pos.y, 0), objLayer.get());
}

// Stricter than Start: a bullet that lacks an IBullet goes back to the pool as well, so the caller
// gets either a usable IBullet or nothing. The emitter is checked after the wait, when it may have
// gone.
Platform::Task<Platform::Ref<IBullet>> Emitter::TakeIBullet(Platform::Ref<Emitter> self, Shot shot,
                                                            glm::vec3 pos) {
    Platform::Ref<Platform::Entity> bullet = co_await Take(std::move(shot), pos);
    if (!bullet) {
        co_return Platform::Ref<IBullet>();
    }
    auto* ibullet = bullet->GetComponent<IBullet>();
    if (!ibullet || !self) {
        Common::ObjectPool::PoolExtensions::PoolRecover(bullet.get());
        co_return Platform::Ref<IBullet>();
    }
    co_return Platform::Ref<IBullet>(ibullet);
}

// The caller has to set the bullet up and call Init on it, as LaunchIBullet does; until then it is
// missing from bulletsStarted.
Platform::Task<Platform::Ref<IBullet>> Emitter::CreateIBullet(glm::vec3 pos) {
    Shot shot;
    if (!PrepareShot(shot)) {
        co_return Platform::Ref<IBullet>();
    }
    co_return co_await TakeIBullet(Platform::Ref<Emitter>(this), std::move(shot), pos);
}

Platform::Task<void> Emitter::LaunchIBullet(Platform::Ref<Emitter> self, glm::vec3 pos,
                                            std::optional<glm::vec3> dir,
                                            Platform::Ref<Platform::Entity> target,
                                            std::optional<GraphVar> var) {
    Platform::Ref<IBullet> bullet = co_await self->CreateIBullet(pos);
    if (!bullet || !self) {
        co_return;
    }
    // Variable, direction and target are all written before Init, so that the bullet's start can
    // already use them.
    if (var) {
        Platform::Graph::ObjectVariables::Of(&bullet->entity())
            .Set(var->key, Platform::Value(static_cast<double>(var->data)));
    }
    if (dir) {
        bullet->direction = *dir;
    }
    // Written even when empty, so a bullet reused from the pool does not keep the target of an
    // earlier flight. A missing `dir`, by contrast, leaves the direction as it is.
    bullet->target = target;
    ++self->bulletsStarted_;
    bullet->Init(self.get());
}

void Emitter::CreateBulletWithTarget(glm::vec3 pos, Platform::Entity* target) {
    if (!target) {
        return;
    }
    // The direction is worked out now, from where the target stands at the call; it is not
    // adjusted if the target moves while the bullet loads.
    glm::vec2 d = Common::Utils::GetDir(pos, target->transform());
    LaunchIBullet(Platform::Ref<Emitter>(this), pos, glm::vec3(d.x, d.y, 0),
                  Platform::Ref<Platform::Entity>(target), std::nullopt);
}

void Emitter::CreateBulletWithDir(glm::vec3 pos, glm::vec3 dir) {
    LaunchIBullet(Platform::Ref<Emitter>(this), pos, dir, Platform::Ref<Platform::Entity>(),
                  std::nullopt);
}

Platform::Task<void> Emitter::CreateBulletWithGraphVar(glm::vec3 pos, std::string key, float data) {
    return LaunchIBullet(Platform::Ref<Emitter>(this), pos, std::nullopt,
                         Platform::Ref<Platform::Entity>(), GraphVar{std::move(key), data});
}

void Emitter::CreateBulletDirWithGraphVar(glm::vec3 pos, glm::vec3 dir, const std::string& key,
                                          float data) {
    LaunchIBullet(Platform::Ref<Emitter>(this), pos, dir, Platform::Ref<Platform::Entity>(),
                  GraphVar{key, data});
}

void Emitter::CreateBulletTargetWithGraphVar(glm::vec3 pos, Platform::Entity* target,
                                             const std::string& key, float data) {
    if (!target) {
        return;
    }
    glm::vec2 d = Common::Utils::GetDir(pos, target->transform());
    LaunchIBullet(Platform::Ref<Emitter>(this), pos, glm::vec3(d.x, d.y, 0),
                  Platform::Ref<Platform::Entity>(target), GraphVar{key, data});
}

Platform::Task<void> Emitter::LaunchAimed(Platform::Ref<Emitter> self, Shot shot, glm::vec3 start,
                                          glm::vec3 aim, Aim mode) {
    Platform::Ref<Platform::Entity> bullet = co_await Take(std::move(shot), start);
    if (!bullet) {
        co_return;
    }
    if (auto* mover = bullet->GetComponent<GamePlay::Func::MoveWithDirection>()) {
        mover->setEnabled(true);
        // The plain difference, not scaled to length 1: from (1, 2) to (4, 6) it is (3, 4, 0), of
        // length 5. The z of the aim is dropped to keep the flight in the plane.
        mover->dir = glm::vec3(aim.x - start.x, aim.y - start.y, 0);
    } else if (mode == Aim::PlaceAtTarget) {
        bullet->transform().setPosition(aim);
    }
    Start(*bullet, self.get());
}

Platform::Task<void> Emitter::LaunchDir(Platform::Ref<Emitter> self, Shot shot, glm::vec3 pos,
                                        glm::vec3 dir) {
    Platform::Ref<Platform::Entity> bullet = co_await Take(std::move(shot), pos);
    if (!bullet) {
        co_return;
    }
    if (auto* mover = bullet->GetComponent<GamePlay::Func::MoveWithDirection>()) {
        mover->setEnabled(true);
        mover->dir = dir;
    }
    Start(*bullet, self.get());
}

void Emitter::CreateAimBullet(glm::vec3 pos, int num) {
    glm::vec3 start(pos.x, pos.y, 0);
    Shot shot;
    if (!PrepareShot(shot)) {
        return;
    }
    ::Quorvel::Enemy::Searching* search = env ? env->searching.get() : nullptr;
    // Asked for after PrepareShot, so the script layer is consulted, and may deactivate the
    // object, even when no enemy is listed.
    std::vector<Platform::Ref<Platform::Entity>> targets =
        search ? search->GetList() : std::vector<Platform::Ref<Platform::Entity>>();
    if (targets.empty()) {
        return;
    }
    Platform::Ref<Emitter> self(this);
    int count = VolleySize(num);
    // With num 5 and three enemies, bullets 0 to 2 take one enemy each and 3 and 4 get random
    // points; with num 2 the third enemy gets none. An entry whose enemy is gone also falls back
    // to a random point. Each launch receives its own copy of the one prepared shot.
    for (int i = 0; i < count; ++i) {
        size_t index = static_cast<size_t>(i);
        glm::vec3 aim = index < targets.size() && targets[index]
                            ? targets[index]->transform().position()
                            : Common::Utils::Random2DCirclePoint(start, 1);
        LaunchAimed(self, shot, start, aim, Aim::PlaceAtTarget);
    }
}

void Emitter::CreateRandomAimBullet(glm::vec3 pos, int num) {
    glm::vec3 start(pos.x, pos.y, 0);
    Shot shot;
    if (!PrepareShot(shot)) {
        return;
    }
    ::Quorvel::Enemy::Searching* search = env ? env->searching.get() : nullptr;
    Platform::Ref<Emitter> self(this);
    int count = VolleySize(num);
    // A new aim is drawn for each bullet, so several may go for the same enemy. Unlike
    // CreateAimBullet, there is no early return for want of enemies.
    for (int i = 0; i < count; ++i) {
        glm::vec3 aim =
            search ? search->GetRandomOnePos(start) : Common::Utils::Random2DCirclePoint(start, 1);
        LaunchAimed(self, shot, start, aim, Aim::StayAtStart);
    }
}

void Emitter::CreateDirBullet(glm::vec3 pos, glm::vec3 dir, int num) {
    Shot shot;
    if (!PrepareShot(shot)) {
        return;
    }
    Platform::Ref<Emitter> self(this);
    int count = VolleySize(num);
    // No spread is added: num 3 gives three bullets with the same place and direction. Those
    // without a mover stay at `pos`.
    for (int i = 0; i < count; ++i) {
        LaunchDir(self, shot, pos, dir);
    }
}

Emitter* GetEmitter(Platform::Entity& entity) {
    return entity.GetComponent<Emitter>();
}

}  // namespace Quorvel::Skill
