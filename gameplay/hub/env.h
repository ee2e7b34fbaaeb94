#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/collections/map.h"
#include "common/func/camera_follow_2d.h"
#include "common/func/clamped_rect.h"
#include "common/func/counter.h"
#include "common/func/flags.h"
#include "common/func/map_list.h"
#include "common/utils/waits.h"
#include "gameplay/hub/game_event.h"
#include "gameplay/item/attractor.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Quorvel::Enemy {
class Base;
class Generator;
class Searching;
}  // namespace Quorvel::Enemy
namespace Quorvel::Skill {
class ActiveSkill;
class Emitter;
class IBullet;
}  // namespace Quorvel::Skill
namespace Quorvel::Func {
class Wall;
}
namespace Quorvel::Skill::Func::Bullet {
class TowerTag;
}
namespace Quorvel::Item {
class GroundItem;
}
namespace GamePlay::Func {
class FlowUpNumber;
class InfiniteMap;
}  // namespace GamePlay::Func
namespace Quorvel::UI {
class DirectionArrow;
}
namespace Quorvel::Player {
class Controller;
}

namespace Quorvel {

class Res;

// The hub of one battle scene, published as `ins`: the battle's registries, its events, the
// clock of seconds and minutes, the four rectangles that follow the camera (clamped to the
// arena wall), item drops and the batched removal of every enemy or item. A battle scene
// creates it after GlobalObjects and Res, and before every other gameplay component; it needs
// the main camera, `Res::ins()` and `wall` when it is created.
class Env : public Platform::Component {
  public:
    // One item drop: an item id of the item table, the drop point, the amount handed over.
    struct SpawnItemArg {
        int id = 0;
        glm::vec2 pos{0};
        int num = 0;
    };

    // The hub, or nothing outside a battle.
    static Env* ins() { return ins_.get(); }

    // Caps on gems alive and on gems visible on screen.
    int maxGens = 1000;
    int maxVisibleGems = 400;
    // Parent of dropped items, effects and bullets.
    Platform::Ref<Platform::Entity> objLayer;
    // The camera follower; the hub keeps its clamp rectangle on the view's clamp area.
    Platform::Ref<Common::Func::CameraFollow2D> cameraFollow;
    // The floating numbers.
    Platform::Ref<GamePlay::Func::FlowUpNumber> flowUpNumber;
    // The enemy spawner.
    Platform::Ref<Enemy::Generator> enemiesGenerator;
    // The endless ground; for the script layer.
    Platform::Ref<GamePlay::Func::InfiniteMap> infiniteMap;
    // The off-screen arrows.
    Platform::Ref<UI::DirectionArrow> directionArrow;
    // The hero's active skills; created and set by the script layer.
    std::shared_ptr<Skill::ActiveSkill> activeSkill;
    // The arena rectangle; the hub follows its size changes.
    Platform::Ref<Func::Wall> wall;
    // Battle-wide named counters, and damage dealt per skill id.
    Common::Func::Counter<std::string> counter;
    Common::Func::Counter<int> skillDamageCounter;
    // Per bullet id, the special-mechanism ids to attach; written by the script layer.
    Common::Func::MapList<int, int> bulletSpList;
    // The hero's facing, +1 or -1.
    int characterFacing = 1;
    // The hero.
    Platform::Ref<Platform::Entity> player;
    // The hero's input (settings), and the points placed around the hero.
    Platform::Ref<Player::Controller> controller;
    std::vector<Platform::Ref<Platform::Entity>> aroundPoints;
    // Enemies from their Init until they return to their pool. Removal swaps the last entry
    // into the gap, so the order is that of spawns only until the first removal.
    std::vector<Platform::Ref<Enemy::Base>> enemies;
    // Items lying on the ground.
    std::vector<Platform::Ref<Item::GroundItem>> items;
    // Gems now visible and alive (kept by the pick-ups).
    int visibleGems = 0;
    int gems = 0;
    // The battle's events; a new set with every hub.
    GameEvent gameEvent;
    // The shot's registries: the target search (settings), emitters by ejector id (an entry
    // stays after its emitter is destroyed and then reads as missing) and bird bullets by
    // element (cfg::ElementType).
    Platform::Ref<Enemy::Searching> searching;
    Common::Collections::Map<int, Platform::Ref<Skill::Emitter>> emitters;
    Common::Func::MapList<int, Platform::Ref<Skill::IBullet>> birds;
    // Bullets the skill graphs keep, by bullet id (the facade's stored bullets).
    Common::Func::MapList<int, Platform::Ref<Skill::IBullet>> bullets;
    // Tower bullets while they are out, for the tower search.
    std::vector<Platform::Ref<Skill::Func::Bullet::TowerTag>> towers;
    // The hero's role id; set by the script layer.
    int roleId = 0;
    // The special mechanisms the hero owns (cfg::SpecialModelType ids); only grows.
    Common::Func::Flags<int> spFlags;
    // The battle's attractor, created with the hub; lives as long as the hub.
    Item::Attractor* collector() const { return collector_.get(); }
    // The rectangles centred on the camera: the inner and outer spawn rectangles, the view and
    // the enlarged view.
    Common::Func::ClampedRect innerSpawnRect;
    Common::Func::ClampedRect outterSpawnRect;
    Common::Func::ClampedRect viewRect;
    Common::Func::ClampedRect viewRectOver;
    // For the script layer.
    bool isPause = false;
    // Margins: the inner spawn rectangle over the view, the outer over the inner.
    float innerSpawnRectOverPercent = 0.2f;
    float outterSpawnRectOverPercent = 0.2f;
    // How far the two view rectangles may overhang the wall: left, right, bottom, top.
    glm::vec4 viewRectClampOffset{0};
    // The main camera's object and the battle's resources, taken when the hub is created.
    Platform::Ref<Platform::Entity> transformMainCamera;
    Platform::Ref<Res> res;
    // Seconds and minutes of game time counted.
    int second = 0;
    int minute = 0;
    // The pending one-frame waits of the two batched removals.
    Common::Utils::CoroutineTask killAllCo;
    Common::Utils::CoroutineTask removeAllCo;
    // The physics layers of enemy bodies.
    Platform::LayerMask enmeyBulkMask = 0;

    // Whether the gem caps are reached: visible gems at `maxVisibleGems` or gems alive at
    // `maxGens`.
    bool isLimitedGems() const { return visibleGems >= maxVisibleGems || gems >= maxGens; }
    // Whether the hero owns the special mechanism `sp`.
    bool HasSp(int sp) const { return spFlags.Has(sp); }
    // The clock: minute := min and second := min x 60, then MinuteAlert(min).
    void SetMinute(int min);
    // One minute step (minute + 1, MinuteAlert), then second := minute x 60.
    void AddMinute();
    // At minute 0 nothing; else minute - 1, second := minute x 60, then MinuteAlert.
    void SubMinute();
    // Drops item `id` at the x and y of `pos` (z dropped) with the amount `num`.
    void SpawnItem(int id, const glm::vec3& pos, int num);
    // Drops an item: returns at once, the drop finishes when its instance arrives. An id
    // missing from the item table fails that drop (logged with the id); a missing template,
    // a full gem cap (gems only) or a pool that gives nothing drops nothing.
    void SpawnItem(SpawnItemArg arg);
    // Removes every living enemy without a death (no EnemyDead), 50 per frame.
    void KillAllLiveEnemies();
    // Stops the pending wait of a running removal of enemies; that run never resumes.
    void CancelKill();
    // Removes every item on the ground, 50 per frame.
    void RemoveAllItems();
    // Stops the pending wait of a running removal of items.
    void CancelRemove();
    // Shows the template "getGold" at `pos` under `objLayer` with `num` in sprite digits.
    void PlayGetGoldEffect(int num, const glm::vec3& pos);
    // Pushes every enemy whose body lies within `radius` of the hero with `power`.
    void CircleAreaPush(float radius, float power);
    // The colliders on the `enmeyBulkMask` layers that overlap the circle.
    std::vector<Platform::Ref<Platform::Collider2D>> CircleOverlap(glm::vec2 pos,
                                                                   float radius) const;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

  private:
    void ApplyWall();
    void SecondTick();
    void MinuteTick();
    Platform::Task<void> Drop(SpawnItemArg arg);
    Platform::Task<void> KillAllRun();
    Platform::Task<void> RemoveAllRun();

    Platform::Function<void()> onWallSizeChange_;
    Platform::Function<void(int)> onGetSp_;
    Platform::Function<void(int, int)> onSkillDamage_;
    std::unique_ptr<Item::Attractor> collector_;
    static inline Platform::Ref<Env> ins_;
};

}  // namespace Quorvel
