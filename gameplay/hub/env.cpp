/*
 * Holds the shared state of a battle: view and spawn rectangles that follow the camera, a clock,
 * item drops, and the removal of enemies and items in batches. OnCreate needs the main camera and
 * the wall first, because the rectangles take their size from the camera's view and their limits
 * from the wall. From then on OnUpdate moves the rectangles, two timers and the game events drive
 * the counters, and coroutines spread longer work over frames. OnDestroy stops pending removals
 * and gives up the wall subscription and the global instance.
 */
#include "gameplay/hub/env.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/func/object_collector.h"
#include "common/object_pool/pool_extensions.h"
#include "common/utils/camera_view.h"
#include "common/utils/text.h"
#include "config/loader/config.h"
#include "config/runtime/errors.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/res.h"
#include "gameplay/item/ground_item.h"
#include "gameplay/stage/wall.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/tasks/scheduler.h"
#include "platform/ui/label.h"

namespace Quorvel {
namespace {

// Removals per frame of the two batched removals.
constexpr int kRemovalsPerFrame = 50;
// How much larger than the view the enlarged view is.
constexpr float kViewOverScale = 1.25f;

}  // namespace

void Env::OnCreate() {
    Platform::Camera* camera = Platform::Camera::main(world());
    if (!camera) {
        throw std::logic_error("Env: the battle scene has no main camera");
    }
    if (!wall) {
        throw std::logic_error("Env: the battle scene gives the hub no wall");
    }
    transformMainCamera = Platform::Ref<Platform::Entity>(&camera->entity());
    // Set only after both checks above have passed, so a hub that failed to start does not become
    // the global instance.
    ins_ = Platform::Ref<Env>(this);
    res = Platform::Ref<Res>(Res::ins());
    collector_ = std::make_unique<Item::Attractor>(this);

    glm::vec2 view(
        Common::Utils::GetCameraViewWorldBounds(*camera, Common::Utils::screenRect().size()).size);
    viewRect.setSize(view);
    viewRectOver.setSize(view * kViewOverScale);
    // The percents are fractions, and the outer one applies to the already enlarged inner size.
    // With a view width of 20 and both at 0.1, the inner width is 22 and the outer 24.2, while
    // viewRectOver is 25 wide.
    glm::vec2 inner = view * (1 + innerSpawnRectOverPercent);
    innerSpawnRect.setSize(inner);
    outterSpawnRect.setSize(inner * (1 + outterSpawnRectOverPercent));

    onWallSizeChange_ = [this] { ApplyWall(); };
    // The event reports only later changes, so ApplyWall is also called once by hand for the
    // wall's present size. The handler stays in a member because OnDestroy needs it for the
    // removal.
    wall->OnSizeChange.Add(onWallSizeChange_);
    ApplyWall();

    // Two separate timers: a minute is not derived from `second`, which is why the methods that
    // set the minute also realign the seconds.
    Platform::InvokeRepeating(*this, "SecondTimer", 1, 1, [this] { SecondTick(); });
    Platform::InvokeRepeating(*this, "MinuteTimer", 60, 60, [this] { MinuteTick(); });

    onGetSp_ = [this](int sp) { spFlags.Set(sp); };
    gameEvent.GetSp.AddListener(onGetSp_);
    onSkillDamage_ = [this](int skillId, int damage) {
        skillDamageCounter.CountVal(skillId, damage);
    };
    gameEvent.SkillDamage.AddListener(onSkillDamage_);
}

void Env::OnDestroy() {
    CancelKill();
    CancelRemove();
    if (wall) {
        wall->OnSizeChange.Remove(onWallSizeChange_);
    }
    // Cleared only while it still names this hub, so that a newer hub that has taken the slot
    // keeps it.
    if (ins_.get() == this) {
        ins_ = nullptr;
    }
}

void Env::ApplyWall() {
    const Platform::Rect& area = wall->rect;
    innerSpawnRect.SetClampRect(area);
    outterSpawnRect.SetClampRect(area);
    viewRect.SetClampRect(area, viewRectClampOffset);
    viewRectOver.SetClampRect(area, viewRectClampOffset);
    if (Common::Func::CameraFollow2D* follower = cameraFollow.get()) {
        // Copies the limits just computed for viewRect, so this must come after its SetClampRect
        // call.
        follower->clampRect = viewRect.clampRect;
    }
}

void Env::OnUpdate(float) {
    Platform::Entity* camera = transformMainCamera.get();
    if (!camera) {
        return;
    }
    // The rectangles are centred on the camera in 2D; the camera's z is dropped.
    glm::vec2 centre(camera->transform().position());
    innerSpawnRect.setCenter(centre);
    outterSpawnRect.setCenter(centre);
    viewRect.setCenter(centre);
    viewRectOver.setCenter(centre);
}

void Env::SecondTick() {
    second = Platform::WrapAdd(second, 1);
    gameEvent.SecondAlert.Trigger(second);
}

void Env::MinuteTick() {
    minute = Platform::WrapAdd(minute, 1);
    gameEvent.MinuteAlert.Trigger(minute);
}

// Both counters are set before the event, so a listener sees them in step: minute 3 goes with
// second 180. No second alert is raised for the jump.
void Env::SetMinute(int min) {
    minute = min;
    second = Platform::WrapMul(min, 60);
    gameEvent.MinuteAlert.Trigger(min);
}

// MinuteTick raises the alert first and the seconds are realigned after it; from minute 2 the
// clock goes to minute 3 and second 180.
void Env::AddMinute() {
    MinuteTick();
    second = Platform::WrapMul(minute, 60);
}

void Env::SubMinute() {
    // At minute 0 nothing changes and no alert is raised, so stepping back stops at the start of
    // the battle.
    if (minute == 0) {
        return;
    }
    minute = Platform::WrapSub(minute, 1);
    second = Platform::WrapMul(minute, 60);
    gameEvent.MinuteAlert.Trigger(minute);
}

void Env::SpawnItem(int id, const glm::vec3& pos, int num) {
    SpawnItem(SpawnItemArg{id, glm::vec2(pos), num});
}

void Env::SpawnItem(SpawnItemArg arg) {
    // The task is not awaited: the call can return before the item exists, and an unknown id shows
    // up only in the log.
    Drop(arg);
}

// Takes the argument by value because the coroutine can outlive its caller and still reads it
// after the wait.
Platform::Task<void> Env::Drop(SpawnItemArg arg) {
    std::shared_ptr<const cfg::cfg_item> table;
    const cfg::item* record = nullptr;
    try {
        // `table` is declared outside the try block so that it keeps the item table alive while
        // `record` points into it.
        table = GamePlay::Setting::Config::cfg_item();
        record = &table->Get(arg.id);
    } catch (const cfg::ConfigException& error) {
        Platform::Log::ErrorF("Env.SpawnItem: no item {} in the item table: {}", arg.id,
                              error.what());
        co_return;
    }
    std::shared_ptr<Platform::AssetReference> reference =
        res && res->items ? res->items->GetAsset(std::string(record->Modelid())) : nullptr;
    // Checked before the pool is asked, so a refused drop creates no object. The gem limit holds
    // back only items of class expball.
    if (!reference || (record->Cls() == cfg::ItemCls::expball && isLimitedGems())) {
        co_return;
    }
    Platform::Ref<Platform::Entity> instance =
        co_await Common::ObjectPool::PoolExtensions::CreateFromPool(std::move(reference), this, -1);
    if (!instance) {
        co_return;
    }
    Platform::Random& random = Platform::Random::Instance();
    float a = random.Range(-0.05f, 0.05f);
    float b = random.Range(-0.05f, 0.05f);
    // Parented first, so that the position set next is the final one whatever the layer's own
    // transform is.
    instance->transform().SetParent(objLayer ? &objLayer->transform() : nullptr);
    // The small random shift keeps drops at one spot from lying exactly on each other: x 2 lands
    // between about 1.95 and 2.05.
    instance->transform().setPosition(glm::vec3(arg.pos.x + a, arg.pos.y + b, 0));
    if (auto* item = instance->GetComponent<Item::GroundItem>()) {
        item->Init(arg.id, arg.num);
    }
}

// A new call stops the frame wait of a run still in progress, then starts again from the enemies
// present now.
void Env::KillAllLiveEnemies() {
    CancelKill();
    KillAllRun();
}

void Env::CancelKill() {
    killAllCo.co.Stop();
    killAllCo = {};
}

Platform::Task<void> Env::KillAllRun() {
    // Each enemy with the life it is in now: a pooled enemy recycled and spawned again while
    // the removal waits is in a new life, which this removal leaves alone.
    struct Entry {
        Platform::Ref<Enemy::Live> enemy;
        uint64_t life;
    };
    // The loop below walks this copy, so changes to `enemies` during a removal or a wait cannot
    // invalidate its iterators.
    std::vector<Entry> snapshot;
    snapshot.reserve(enemies.size());
    for (const Platform::Ref<Enemy::Base>& enemy : enemies) {
        if (auto* live = dynamic_cast<Enemy::Live*>(enemy.get())) {
            snapshot.push_back({Platform::Ref<Enemy::Live>(live), live->life()});
        }
    }
    int count = 0;
    for (const Entry& entry : snapshot) {
        if (Enemy::Live* live = entry.enemy.get(); live && live->life() == entry.life) {
            live->Remove();
        }
        // Skipped entries count too, so each batch covers 50 snapshot entries: 120 enemies are
        // handled as 50, 50 and 20, with a frame wait after each of the first two.
        if (++count >= kRemovalsPerFrame) {
            count = 0;
            // Kept in the member so that CancelKill can stop the wait from outside the coroutine.
            killAllCo = Common::Utils::DelayFrame(this);
            co_await killAllCo.task;
        }
    }
    CancelKill();
}

void Env::RemoveAllItems() {
    CancelRemove();
    RemoveAllRun();
}

void Env::CancelRemove() {
    removeAllCo.co.Stop();
    removeAllCo = {};
}

Platform::Task<void> Env::RemoveAllRun() {
    // A copy for the same reason as in KillAllRun: the hub's list may change while items are
    // removed.
    std::vector<Platform::Ref<Item::GroundItem>> snapshot = items;
    int count = 0;
    for (const Platform::Ref<Item::GroundItem>& item : snapshot) {
        // An item that disappeared during a frame wait resolves to null and is passed over.
        if (Item::GroundItem* alive = item.get()) {
            alive->Remove();
        }
        if (++count >= kRemovalsPerFrame) {
            count = 0;
            removeAllCo = Common::Utils::DelayFrame(this);
            co_await removeAllCo.task;
        }
    }
    CancelRemove();
}

void Env::PlayGetGoldEffect(int num, const glm::vec3& pos) {
    Platform::Entity* tmpl = res ? res->GetTemplate("getGold") : nullptr;
    Platform::Entity* instance = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl, -1);
    if (!instance) {
        return;
    }
    instance->transform().SetParent(objLayer ? &objLayer->transform() : nullptr);
    instance->transform().setPosition(pos);
    auto* collector = instance->GetComponent<Common::Func::ObjectCollector>();
    auto* label = collector ? collector->GetObj<Platform::UI::Label>() : nullptr;
    if (label && &label->entity() != instance &&
        !label->entity().transform().IsChildOf(instance->transform())) {
        // A copy's collector may still list the template's own label: writing that would change
        // the template, so the copy's label takes its place.
        label = instance->GetComponentInChildren<Platform::UI::Label>(true);
    }
    // Without a label the effect still appears at its place, only without the number.
    if (label) {
        label->text = Common::Utils::SpriteTextNumber(num);
    }
}

void Env::CircleAreaPush(float radius, float power) {
    if (!player) {
        return;
    }
    glm::vec2 centre(player->transform().position());
    std::vector<Platform::Ref<Platform::Collider2D>> found = CircleOverlap(centre, radius);
    // Walks the results from last to first; an entry that no longer resolves, or whose object has
    // no Live, is skipped.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Platform::Collider2D* collider = it->get();
        if (auto* enemy = collider ? collider->entity().GetComponent<Enemy::Live>() : nullptr) {
            enemy->AddForce(power, nullptr);
        }
    }
}

std::vector<Platform::Ref<Platform::Collider2D>> Env::CircleOverlap(glm::vec2 pos,
                                                                    float radius) const {
    // The mask restricts the query to the chosen layers and so decides which colliders
    // CircleAreaPush gets to see.
    return world().GetSystem<Platform::PhysicsSystem2D>().OverlapCircleAll(pos, radius,
                                                                           enmeyBulkMask);
}

}  // namespace Quorvel
