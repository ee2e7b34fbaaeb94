#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/func/delta_timer.h"
#include "common/func/map_caches.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace cfg {
class cfg_ejector;
}
namespace GamePlay::Setting {
class BulletAmount;
}
namespace Quorvel {
class Env;
class Res;
}  // namespace Quorvel

namespace Quorvel::Skill {

class IBullet;

// A skill's firing point: registered in Env.emitters under its ejector id, it runs a cool-down
// timer in the fixed step and, at each expiry, invokes `excute`, which calls one of the create
// operations below. Every number (cool-down, duration, count, bullet id) and the bullet
// template's name come from the script layer, cached until the next shot. Bullets come from the
// pool of their template, limited per bullet id by BulletAmount; the emitter keeps no list of
// them. Needs Env and Res when it is made.
class Emitter : public Platform::Component {
  public:
    using ExcuteFunc = Platform::Function<void()>;
    using ExcuteFuncPos = Platform::Function<void(Platform::Entity*)>;
    using ExcuteFuncNum = Platform::Function<void(int)>;
    using OnInitFunc = Platform::Function<void()>;

    // The most bullets one volley creates; a larger count is cut to it (logged).
    static constexpr int kMaxVolley = 1000;

    // The ejector id; 0 until a successful Init, and an emitter at 0 never fires.
    int _id = 0;
    // The skill of the ejector record (Belongskillid), set by Init.
    int skillId = 0;
    // Invoked when the cool-down runs out; `excutePos` with the place to fire at, `excuteNum`
    // with a count; `onInit` at the end of Init.
    ExcuteFunc excute;
    ExcuteFuncPos excutePos;
    ExcuteFuncNum excuteNum;
    OnInitFunc onInit;
    // Attributes by key: JsTool.GetEmitterAttr(id, key) on a miss; cleared after every shot.
    Common::Func::MapCaches<std::string, float> attr;
    // The cool-down; its time left starts at 0, so the first fixed step after Init fires.
    Common::Func::DeltaTimer timer;
    Platform::Ref<Env> env;
    Platform::Ref<Res> res;
    // Parent of the bullets created (the hub's objLayer when made).
    Platform::Ref<Platform::Entity> objLayer;
    // Pool limits by bullet id; nothing when the settings lookup has none (no limits).
    Platform::Ref<GamePlay::Setting::BulletAmount> bulletAmount;
    // Seconds of reduction accepted since the last restart (durative ejectors).
    float coolDownReducePer = 0;
    // When set, every restart uses `skipCoolDown` seconds in place of the attributes.
    bool skipDefaultCd = false;
    float skipCoolDown = 0;
    // The bullet template's name last given by the script layer, and its reference in
    // Res.bullets (nothing when absent).
    std::string bulletModel;
    std::shared_ptr<Platform::AssetReference> bulletAsset;

    int id() const { return _id; }
    // Bullets this emitter has started since it was made.
    QUORVEL_HIDDEN uint64_t bulletsStarted() const { return bulletsStarted_; }
    // Attribute "bulletId", cut to an int.
    int bulletId();

    // Arms the emitter with ejector `id`: skill id from the record, registered in Env.emitters
    // (replacing an earlier entry), then onInit. Fails with the table's error for an id the
    // ejector table lacks, leaving the emitter as it was (unarmed when it was).
    void Init(int id);
    // The cached attribute `attrName`.
    float GetAttr(const std::string& attrName);
    // Shortens the running cool-down by `time` seconds; a durative ejector accepts at most its
    // "coolDown" part per cycle in total. True when accepted.
    bool ReduceCoolDown(float time);
    // Restarts the timer with the current cool-down, seconds: skipCoolDown when skipDefaultCd,
    // else ("coolDown" (+ "duration" when durative)) / 1000.
    void ResetCoolDown();
    // Sets skipDefaultCd and skipCoolDown (seconds); takes effect at the next restart.
    void SetCoolDownPro(bool skip, float cd);
    // Asks the script layer for the template name: no text deactivates the emitter's object;
    // a name Res.bullets lacks leaves bulletAsset empty.
    void GetBulletAsset();

    // One bullet at `pos` under `parent` (z kept), started when it has an IBullet; completes
    // with the object, or nothing when none was created.
    Platform::Task<Platform::Ref<Platform::Entity>> CreateBullet(glm::vec3 pos,
                                                                 Platform::Entity* parent);
    // The same at (pos.x, pos.y, 0) under objLayer.
    Platform::Task<Platform::Ref<Platform::Entity>> CreateBullet(glm::vec3 pos);
    // One bullet at `pos` under objLayer (z kept), not started; an object without IBullet goes
    // back to its pool and the task completes with nothing.
    Platform::Task<Platform::Ref<IBullet>> CreateIBullet(glm::vec3 pos);
    // A volley of `num` from (pos.x, pos.y, 0): bullet i at the i-th on-screen enemy of the
    // search, the rest at random points on the unit circle around the start; nothing without
    // an enemy on screen. A bullet with a MoveWithDirection flies from the start toward its
    // target, one without is placed at the target.
    void CreateAimBullet(glm::vec3 pos, int num);
    // A volley of `num` from (pos.x, pos.y, 0), each at Searching.GetRandomOnePos; bullets
    // without a mover stay at the start.
    void CreateRandomAimBullet(glm::vec3 pos, int num);
    // A volley of `num` at `pos` (z kept), all with the direction `dir`.
    void CreateDirBullet(glm::vec3 pos, glm::vec3 dir, int num);
    // One bullet from `pos` aimed at `target` (direction in the x-y plane); nothing without a
    // target.
    void CreateBulletWithTarget(glm::vec3 pos, Platform::Entity* target);
    // One bullet at `pos` with `dir` as its direction.
    void CreateBulletWithDir(glm::vec3 pos, glm::vec3 dir);
    // One bullet at `pos` (z kept) whose object variable `key` is set to `data` before it
    // starts; completes when it started (or nothing was created).
    Platform::Task<void> CreateBulletWithGraphVar(glm::vec3 pos, std::string key, float data);
    // CreateBulletWithDir / CreateBulletWithTarget, with the object variable `key` := `data`
    // set before the direction.
    void CreateBulletDirWithGraphVar(glm::vec3 pos, glm::vec3 dir, const std::string& key,
                                     float data);
    void CreateBulletTargetWithGraphVar(glm::vec3 pos, Platform::Entity* target,
                                        const std::string& key, float data);

    void OnCreate() override;
    // Advances the cool-down by the fixed step.
    void OnFixedUpdate(float fixedDeltaTime) override;
    // Drops onInit, excute, excutePos and the attribute getter; the registry entry stays and
    // reads as missing.
    void OnDestroy() override;

  private:
    // What a create operation fixes when it is called.
    struct Shot {
        std::shared_ptr<Platform::AssetReference> asset;
        int limit = -1;
        Platform::Ref<Platform::Entity> parent;
        // The pool's host: a hub destroyed while the template loads gives nothing.
        Platform::Ref<Env> host;
    };
    enum class Aim { PlaceAtTarget, StayAtStart };

    void OnTimer();
    float FetchAttr(const std::string& key) const;
    // GetBulletAsset, then the template and pool limit of this shot; false without a template.
    bool PrepareShot(Shot& shot);
    int VolleySize(int num) const;
    // Takes one bullet from the pool, parented and placed at `pos`; nothing at the limit.
    static Platform::Task<Platform::Ref<Platform::Entity>> Take(Shot shot, glm::vec3 pos);
    // Starts the IBullet of `bullet` for `self`, if both are there.
    static void Start(Platform::Entity& bullet, Emitter* self);
    static Platform::Task<void> LaunchAimed(Platform::Ref<Emitter> self, Shot shot, glm::vec3 start,
                                            glm::vec3 aim, Aim mode);
    static Platform::Task<void> LaunchDir(Platform::Ref<Emitter> self, Shot shot, glm::vec3 pos,
                                          glm::vec3 dir);
    // A graph variable a create operation writes on the bullet's object before it starts.
    struct GraphVar {
        std::string key;
        float data = 0;
    };
    static Platform::Task<void> LaunchIBullet(Platform::Ref<Emitter> self, glm::vec3 pos,
                                              std::optional<glm::vec3> dir,
                                              Platform::Ref<Platform::Entity> target,
                                              std::optional<GraphVar> var);
    static Platform::Task<Platform::Ref<IBullet>> TakeIBullet(Platform::Ref<Emitter> self,
                                                              Shot shot, glm::vec3 pos);

    bool durative_ = false;
    uint64_t bulletsStarted_ = 0;
    Platform::Function<void()> onTimer_;
};

// The emitter on `entity`, so that scripts reach the emitters of scene objects
// (`hero.GetEmitter().Init(id)`); nothing when it carries none. For the current call.
QUORVEL_EXTENSION Emitter* GetEmitter(Platform::Entity& entity);

}  // namespace Quorvel::Skill
