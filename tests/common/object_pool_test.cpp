/*
 * Tests object pooling from the bare queue up to the components that send objects back to it. Pool
 * hands out idle objects first and creates new ones only while its limit allows; PoolExtensions
 * keeps a static registry of such pools, by template or by asset reference, and finds the pool of
 * a returned instance through the instance's name. Because that registry is shared by the whole
 * process, its fixture empties it before and after each test. Destruction and asset loads need
 * ticks to finish, so the tests advance the world before they look at the outcome. The last test
 * covers ClassPool, which pools plain objects without a world.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/event/global_event.h"
#include "common/func/class_pool.h"
#include "common/object_pool/pool.h"
#include "common/object_pool/pool_extensions.h"
#include "common/object_pool/recover_by_dis.h"
#include "common/object_pool/recover_by_time.h"
#include "common/object_pool/scene_object_recover.h"
#include "common/object_pool/template_pool.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/asset_reference.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/scheduler.h"
#include "support/temp_content.h"
#include "support/vec_expect.h"
#include "tests/common/startup_content.h"

namespace Common::ObjectPool {
namespace {

using Platform::CompletionSource;
using Platform::Entity;
using Platform::Object;
using Platform::Ref;
using Platform::Task;
using Platform::World;
using TestSupport::ExpectNear;

// Where instances from the registry's pools are expected to wait, far from the origin, until the
// caller places them.
constexpr glm::vec3 kParked{10000, 10000, 0};

// Counts its enablings and remembers where its object was at the last one.
class Marker : public Platform::Component {
  public:
    int enables = 0;
    glm::vec3 enabledAt{0};
    void OnEnable() override {
        ++enables;
        // The position is recorded inside OnEnable because a later look could not tell whether the
        // object was placed before or after it was activated.
        enabledAt = transform().position();
    }
};

// Runs `onDestroy` while its object is being destroyed.
class DestroyProbe : public Platform::Component {
  public:
    // Must be set before the object is destroyed, since calling an empty std::function throws.
    std::function<void()> onDestroy;
    void OnDestroy() override { onDestroy(); }
};

class PoolTest : public ::testing::Test {
  protected:
    // Counts the objects really created in `made`, apart from the pool's own `count`, so the tests
    // can tell reuse from creation. The factory captures `this`, so a pool using it must not
    // outlive the fixture.
    Pool<Entity>::PoolFactory Counting() {
        return [this]() -> Entity* {
            ++made;
            return world.CreateEntity("item");
        };
    }
    World world;
    int made = 0;
};

TEST_F(PoolTest, LimitTwoCreatesTwoThenNothingAndReusesWhatComesBack) {
    Pool<Entity> pool(Counting(), 2);
    Entity* a = pool.Get();
    Entity* b = pool.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Two objects are out and the limit is two, so Get gives null and does not call the factory.
    // Callers with a limited pool have to check for this.
    EXPECT_EQ(pool.Get(), nullptr);
    pool.Recover(a);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.count, 2);
}

TEST_F(PoolTest, NoLimitCreatesWithoutCountingUntilALimitIsSet) {
    // Zero and negative limits both mean that there is no limit.
    for (int unbounded : {0, -1}) {
        SCOPED_TRACE(unbounded);
        Pool<Entity> pool(Counting(), unbounded);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(pool.Get(), nullptr);
        }
        // Objects made without a limit are not counted. When the limit becomes 1, the count
        // therefore starts from 0: one more object is allowed despite the three already out, and
        // the next request gets null.
        EXPECT_EQ(pool.count, 0);
        pool.limit = 1;
        EXPECT_NE(pool.Get(), nullptr);
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_EQ(pool.count, 1);
    }
}

TEST_F(PoolTest, RecoverQueuesOnceAndRefusesNothingAndObjectsBeingDestroyed) {
    // Recover needs no factory, so a pool without one is enough to look at the queue.
    Pool<Entity> pool;
    Entity* a = world.CreateEntity("a");
    pool.Recover(a);
    pool.Recover(a);
    pool.Recover(nullptr);
    Entity* dying = world.CreateEntity("dying");
    // Tries to return the object in the middle of its own destruction. Queuing it would later hand
    // out a dead object.
    dying->AddComponent<DestroyProbe>()->onDestroy = [&] { pool.Recover(dying); };
    world.DestroyImmediate(dying);
    ASSERT_EQ(pool.queue.size(), 1u);
    EXPECT_EQ(pool.queue.front().get(), a);
}

TEST_F(PoolTest, AnIdleObjectDestroyedWhileQueuedIsSkipped) {
    Pool<Entity> pool(Counting(), 0);
    Entity* a = pool.Get();
    Entity* b = pool.Get();
    pool.Recover(a);
    pool.Recover(b);
    // Destroy takes effect with the tick. By then `a` is at the front of the queue, so Get has to
    // drop it before it reaches `b`.
    world.Destroy(a);
    world.Tick(0.02f);
    EXPECT_EQ(pool.Get(), b);
    // The queue is empty now, so this is the third object the factory makes.
    EXPECT_NE(pool.Get(), nullptr);
    EXPECT_EQ(made, 3);

    // count is never lowered: at the limit, a destroyed idle object is not replaced
    Pool<Entity> limited(Counting(), 1);
    Entity* only = limited.Get();
    limited.Recover(only);
    world.DestroyImmediate(only);
    // The dead entry leaves the queue, but `count` is still 1 and so is the limit, so no
    // replacement is made.
    EXPECT_EQ(limited.Get(), nullptr);
    EXPECT_TRUE(limited.queue.empty());
}

TEST_F(PoolTest, AMissingFactoryIsAUsageError) {
    Pool<Entity> pool(3);
    EXPECT_THROW(pool.Get(), std::logic_error);
    // The asynchronous form does not throw from the call: the error is kept in the task and comes
    // out of result(). In neither form does the failed request raise `count`.
    Task<Ref<Entity>> task = pool.GetAsync();
    EXPECT_THROW(task.result(), std::logic_error);
    EXPECT_EQ(pool.count, 0);
}

TEST_F(PoolTest, GetAsyncCountsLoadsInFlightAndAFailureKeepsTheCount) {
    // One source per started load, which the test completes by hand. A deque leaves the earlier
    // sources in place as more are appended.
    std::deque<CompletionSource<Ref<Entity>>> loads;
    // Naming the asynchronous factory type picks the matching constructor for the lambda.
    Pool<Entity> pool(Pool<Entity>::PoolFactoryAsync([&] { return loads.emplace_back().task(); }),
                      1);
    Task<Ref<Entity>> first = pool.GetAsync();
    EXPECT_EQ(pool.count, 1);
    EXPECT_FALSE(first.IsCompleted());
    // The unfinished load already fills the limit of 1, so this request completes at once with an
    // empty reference and starts no load.
    Task<Ref<Entity>> second = pool.GetAsync();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.result());
    Entity* loaded = world.CreateEntity("loaded");
    loads.front().TrySetResult(Ref<Entity>(loaded));
    EXPECT_EQ(first.result().get(), loaded);

    // With an idle object in the queue the task is complete on return, although the pool stands at
    // its limit.
    pool.Recover(loaded);
    Task<Ref<Entity>> idle = pool.GetAsync();
    ASSERT_TRUE(idle.IsCompleted());
    EXPECT_EQ(idle.result().get(), loaded);

    pool.limit = 2;
    Task<Ref<Entity>> failing = pool.GetAsync();
    // The failure reaches the caller through the task. The slot stays taken: `count` went from 1
    // to 2 when the load began and is not lowered.
    loads.back().TrySetException(std::make_exception_ptr(std::runtime_error("load failed")));
    EXPECT_THROW(failing.result(), std::runtime_error);
    EXPECT_EQ(pool.count, 2);
}

TEST_F(PoolTest, ClearDisposesOfIdleObjectsByTypeAndKeepsTheCount) {
    Pool<Entity> entities(Counting(), 5);
    // A Ref turns false once its object is destroyed, which is how the checks below tell destroyed
    // objects from surviving ones.
    Ref<Entity> idleEntity(entities.Get());
    entities.Recover(idleEntity.get());

    Pool<Marker> markers;
    Ref<Entity> markerOwner(world.CreateEntity("marker"));
    // The pool holds only the component, yet Clear destroys the whole entity that owns it.
    markers.Recover(markerOwner->AddComponent<Marker>());

    // The same kind of entity, but pooled as a plain Object: Clear drops it from the queue and
    // leaves it alive. The audio source below is treated the same way.
    Pool<Object> objects;
    Ref<Entity> plain(world.CreateEntity("plain"));
    objects.Recover(plain.get());

    Pool<Platform::AudioSource> sources;
    Ref<Entity> sound(world.CreateEntity("sound"));
    sources.Recover(sound->AddComponent<Platform::AudioSource>());

    entities.Clear();
    markers.Clear();
    objects.Clear();
    sources.Clear();
    world.Tick(0.02f);
    EXPECT_FALSE(idleEntity);
    EXPECT_FALSE(markerOwner);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(entities.queue.empty() && markers.queue.empty() && objects.queue.empty() &&
                sources.queue.empty());
    // Clear does not give the slot back, so a cleared pool can still make only 5 - 1 = 4 more
    // objects.
    EXPECT_EQ(entities.count, 1);
}

class PoolExtensionsTest : public ::testing::Test {
  protected:
    void SetUp() override { PoolExtensions::ClearAll(); }
    // Runs before the fixture's world is destroyed, so no pool is left behind with objects from a
    // dead world.
    void TearDown() override { PoolExtensions::ClearAll(); }
    // Templates are kept in the world's template store, apart from the scene that holds the live
    // instances.
    Entity* Template(const std::string& name) {
        return world.CreateEntityIn(world.templateStore(), name);
    }
    World world;
};

TEST_F(PoolExtensionsTest, InstancesComeOutParkedActiveAndNamedWithTheirTemplatesKey) {
    Entity* bullet = Template("Bullet");
    bullet->AddComponent<Marker>();
    Entity* enemy = Template("Enemy");
    Entity* a = PoolExtensions::CreateFromPool(bullet);
    Entity* b = PoolExtensions::CreateFromPool(enemy);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The name is the link back to the pool: PoolRecover gets nothing but the instance and looks
    // its pool up by this key.
    EXPECT_EQ(a->name(), std::to_string(bullet->instanceId()));
    EXPECT_EQ(a->name(), PoolExtensions::GetPoolKey(*bullet));
    EXPECT_EQ(b->name(), PoolExtensions::GetPoolKey(*enemy));
    EXPECT_NE(a->name(), b->name());
    EXPECT_TRUE(a->activeInHierarchy());
    ExpectNear(a->transform().position(), kParked);

    // Moving the instance away makes the parking on reuse visible; otherwise it would simply still
    // be at the old place.
    a->transform().setPosition({1, 2, 0});
    PoolExtensions::PoolRecover(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolExtensions::CreateFromPool(bullet), a);
    auto* marker = a->GetComponent<Marker>();
    // One enabling for the first use and one for the reuse.
    EXPECT_EQ(marker->enables, 2);
    ExpectNear(marker->enabledAt, kParked);  // placed before it is activated
}

TEST_F(PoolExtensionsTest, EveryCallSetsTheLimitWhileTheCountKeepsItsValue) {
    Entity* tmpl = Template("Item");
    std::vector<Entity*> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(PoolExtensions::CreateFromPool(tmpl, 5));
    }
    std::shared_ptr<PoolExtensions::ObjectPool> pool = PoolExtensions::GetOrCreatePool(tmpl);
    EXPECT_EQ(pool->count, 5);
    // The limit is now 3 while the count is 5, so nothing new is created. An idle instance still
    // comes out below, because the limit holds back creation and not reuse.
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl, 3), nullptr);
    PoolExtensions::PoolRecover(out[0]);
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl, 3), out[0]);
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl, 3), nullptr);
    EXPECT_EQ(pool->limit, 3);
    // Leaving the limit out sets it to -1, so a sixth instance is made. Like other instances made
    // without a limit it is not counted, and `count` stays at 5.
    EXPECT_NE(PoolExtensions::CreateFromPool(tmpl), nullptr);
    EXPECT_EQ(pool->limit, -1);
    EXPECT_EQ(pool->count, 5);
}

TEST_F(PoolExtensionsTest, ARenamedInstanceIsNotRecovered) {
    Entity* tmpl = Template("Item");
    Entity* renamed = PoolExtensions::CreateFromPool(tmpl);
    Entity* kept = PoolExtensions::CreateFromPool(tmpl);
    // With the name gone there is no key to find the pool by, so PoolRecover leaves the object
    // active and outside the queue.
    renamed->setName("renamed");
    PoolExtensions::PoolRecover(renamed);
    PoolExtensions::PoolRecover(kept);
    PoolExtensions::PoolRecover(nullptr);
    EXPECT_TRUE(renamed->activeSelf());
    EXPECT_FALSE(kept->activeSelf());
    std::shared_ptr<PoolExtensions::ObjectPool> pool = PoolExtensions::GetOrCreatePool(tmpl);
    ASSERT_EQ(pool->queue.size(), 1u);
    EXPECT_EQ(pool->queue.front().get(), kept);
}

TEST_F(PoolExtensionsTest, ASceneLoadEmptiesTheRegistryAndOldInstancesJoinTheNewPool) {
    PoolExtensions::Initialize();
    // Compared after a second Initialize, which must not register the scene listener again.
    const size_t listeners = Event::GlobalEvent::SceneLoadComplete->action.count();
    PoolExtensions::Initialize();
    EXPECT_EQ(Event::GlobalEvent::SceneLoadComplete->action.count(), listeners);

    Entity* tmpl = Template("Item");
    Entity* old = PoolExtensions::CreateFromPool(tmpl, 1);
    // Holding the old pool keeps it alive after the registry lets go of it, so its address cannot
    // be reused and the comparison further down means something.
    std::shared_ptr<PoolExtensions::ObjectPool> before = PoolExtensions::GetOrCreatePool(tmpl);
    Event::GlobalEvent::SceneLoadComplete->Trigger("Battle");

    // No pool is registered under the instance's name at this moment, so it is left as it was,
    // still active.
    PoolExtensions::PoolRecover(old);
    EXPECT_TRUE(old->activeSelf());
    Entity* fresh = PoolExtensions::CreateFromPool(tmpl, 1);
    ASSERT_NE(fresh, nullptr);  // a fresh pool starts with count 0
    EXPECT_NE(fresh, old);
    EXPECT_NE(PoolExtensions::GetOrCreatePool(tmpl), before);
    // The name still holds the same template's key, so the old instance is accepted by the pool
    // made after the scene load. That queue entry is what comes out next, although the limit of 1
    // is already used up.
    PoolExtensions::PoolRecover(old);
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl, 1), old);
}

TEST_F(PoolExtensionsTest, MissingOrDestroyedTemplatesAndDestroyedIdleInstancesYieldNothing) {
    EXPECT_EQ(PoolExtensions::CreateFromPool(nullptr), nullptr);
    EXPECT_EQ(PoolExtensions::GetOrCreatePool(nullptr), nullptr);

    Entity* tmpl = Template("Item");
    Entity* a = PoolExtensions::CreateFromPool(tmpl);
    Entity* b = PoolExtensions::CreateFromPool(tmpl);
    PoolExtensions::PoolRecover(a);
    PoolExtensions::PoolRecover(b);
    world.Destroy(a);
    world.Tick(0.02f);
    // The destroyed instance was queued first, so it is skipped on the way to this one.
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl), b);

    std::shared_ptr<PoolExtensions::ObjectPool> pool = PoolExtensions::GetOrCreatePool(tmpl);
    // Taken before the template dies, so that get() gives null afterwards instead of a dangling
    // pointer.
    Ref<Entity> destroyed(tmpl);
    world.DestroyImmediate(tmpl);
    EXPECT_EQ(PoolExtensions::CreateFromPool(destroyed.get()), nullptr);
    // A pool kept past its template's life gives null here, unlike a pool that never had a
    // factory, which throws.
    EXPECT_EQ(pool->Get(), nullptr);  // its factory no longer has a template
}

TEST_F(PoolExtensionsTest, ComponentFormsPoolTheInstancesComponent) {
    Entity* tmpl = Template("Enemy");
    tmpl->AddComponent<Marker>();
    Marker* marker = PoolExtensions::CreateFromPool<Marker>(tmpl);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->entity().activeInHierarchy());
    EXPECT_EQ(marker->entity().name(), PoolExtensions::GetPoolKey(*tmpl));
    ExpectNear(marker->transform().position(), kParked);
    // Returning the component deactivates its whole entity, and the next request gives back the
    // very same component.
    PoolExtensions::PoolRecover(marker);
    EXPECT_FALSE(marker->entity().activeSelf());
    EXPECT_EQ(PoolExtensions::CreateFromPool<Marker>(tmpl), marker);

    Entity* bare = Template("Bare");
    Platform::LogCapture log;
    // The instance is made before the component turns out to be missing, so the caller gets null
    // and the log names the reason.
    EXPECT_EQ(PoolExtensions::CreateFromPool<Marker>(bare), nullptr);
    EXPECT_TRUE(log.Contains("lacks the component"));
    // The unusable instance is gone only after a tick; it would have carried the template's key as
    // its name.
    world.Tick(0.02f);
    EXPECT_EQ(world.Find(PoolExtensions::GetPoolKey(*bare)), nullptr);  // the stray is destroyed
}

// Templates for the loader: a document is its root's name, and the root carries a Marker; the
// document "fail" fails its load.
class MarkedTemplateReader : public TestSupport::StartupDocumentReader {
  public:
    // The map of scene builders stays empty because these tests load templates only.
    MarkedTemplateReader()
        : StartupDocumentReader(std::make_shared<std::map<std::string, Builder>>()) {}
    Entity* ReadTemplate(std::string_view text, std::string_view source,
                         const Platform::DocumentContext& context) override {
        Entity* root = StartupDocumentReader::ReadTemplate(text, source, context);
        // Added to the template's root, so the instances made from it have a Marker of their own
        // that records where they woke.
        root->AddComponent<Marker>();
        return root;
    }
};

// Asset pools over the loader's own references, loading from a small content folder.
class AssetPoolTest : public PoolExtensionsTest {
  protected:
    void SetUp() override {
        PoolExtensionsTest::SetUp();
        content.Write("templates/prefab.tpl", "Prefab");
        content.Write("templates/broken.tpl", "fail");
        // The last column is the guid by which the asset references in these tests find their
        // entries.
        content.WriteCatalog({
            {"Prefab", "template", "templates/prefab.tpl", {}, "", "5f1e9c"},
            {"Broken", "template", "templates/broken.tpl", {}, "", "0b0b0b"},
        });
        loader.SetDocumentReader(std::make_unique<MarkedTemplateReader>());
        loader.Initialize(Platform::ContentFolder(content.content()));
        // Initialisation also needs some frames, so the same wait is used for it.
        Loads();
    }
    // Ticks until the loads started so far have ended.
    void Loads() {
        // A fixed number of frames, with no check for completion. The tests assert IsCompleted()
        // themselves afterwards.
        for (int i = 0; i < 4; ++i) {
            world.Tick(0.016f);
        }
    }
    Platform::LogCapture log;
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
    std::shared_ptr<Platform::AssetReference> asset =
        std::make_shared<Platform::AssetReference>("5f1e9c");
};

TEST_F(AssetPoolTest, LoadsInFlightCountAgainstTheLimitAndArriveParkedActiveAndNamed) {
    Task<Ref<Entity>> first = PoolExtensions::CreateFromPool(asset, 2);
    Task<Ref<Entity>> second = PoolExtensions::CreateFromPool(asset, 2);
    // The three requests are made before a tick, so none of the loads has finished. Two fill the
    // limit, and the third completes at once with an empty reference instead of waiting for a free
    // slot.
    Task<Ref<Entity>> third = PoolExtensions::CreateFromPool(asset, 2);
    EXPECT_EQ(PoolExtensions::GetOrCreatePoolAsync(asset)->count, 2);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_FALSE(third.result());
    EXPECT_FALSE(first.IsCompleted());

    Loads();
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    Entity* loaded = first.result().get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(second.result().get(), loaded);
    // Instances from an asset pool are named by the reference's guid, which lets PoolRecover find
    // their pool from the name, as it does for templates.
    EXPECT_EQ(loaded->name(), "5f1e9c");
    EXPECT_TRUE(loaded->activeInHierarchy());
    ExpectNear(loaded->transform().position(), kParked);
    EXPECT_EQ(loaded->GetComponent<Marker>()->enabledAt, kParked);  // parked before it woke

    PoolExtensions::PoolRecover(loaded);
    Task<Ref<Entity>> again = PoolExtensions::CreateFromPool(asset, 2);
    ASSERT_TRUE(again.IsCompleted());  // an idle instance comes out without a load
    EXPECT_EQ(again.result().get(), loaded);
    // The reuse started no load, so the count has not moved.
    EXPECT_EQ(PoolExtensions::GetOrCreatePoolAsync(asset)->count, 2);
}

TEST_F(AssetPoolTest, TheComponentFormYieldsTheInstancesComponent) {
    Task<Ref<Marker>> marker = PoolExtensions::CreateFromPool<Marker>(asset);
    Loads();
    ASSERT_TRUE(marker.IsCompleted());
    ASSERT_TRUE(marker.result());
    Entity& loaded = marker.result()->entity();
    // The component is enough to find the pool here too, through the name of its entity.
    PoolExtensions::PoolRecover(marker.result().get());
    EXPECT_FALSE(loaded.activeSelf());
    // result() can be read without a tick because the idle instance completes the task at once.
    EXPECT_EQ(PoolExtensions::CreateFromPool<Marker>(asset).result(), marker.result());
}

TEST_F(AssetPoolTest, ADestroyedHostYieldsNothingAndTheInstanceStaysOut) {
    Entity* owner = world.CreateEntity("Emitter");
    // The second argument is the host, a component the request is made for. If it is gone when the
    // load ends, the caller gets nothing.
    Task<Ref<Entity>> forHost =
        PoolExtensions::CreateFromPool(asset, owner->AddComponent<Marker>());
    // Destroyed while the load is still running, so the missing host is noticed only when the
    // instance arrives.
    world.DestroyImmediate(owner);
    Loads();
    ASSERT_TRUE(forHost.IsCompleted());
    EXPECT_FALSE(forHost.result());
    // The load was not called off: its instance exists, active and outside the queue, so no later
    // request will be given it.
    Entity* stray = world.Find("5f1e9c");
    ASSERT_NE(stray, nullptr);
    EXPECT_TRUE(stray->activeInHierarchy());
    EXPECT_TRUE(PoolExtensions::GetOrCreatePoolAsync(asset)->queue.empty());

    Entity* living = world.CreateEntity("Living");
    Task<Ref<Entity>> forLiving =
        PoolExtensions::CreateFromPool(asset, living->AddComponent<Marker>());
    Loads();
    ASSERT_TRUE(forLiving.IsCompleted());
    // With a living host the same call delivers an instance, and it is a new one because the stray
    // was never returned.
    ASSERT_TRUE(forLiving.result());
    EXPECT_NE(forLiving.result().get(), stray);
}

TEST_F(AssetPoolTest, NothingOrAReferenceToNothingYieldsNothingAndAFailedLoadFailsTheTask) {
    // Spelling out the pointer type selects the asset overload, since a plain nullptr would fit
    // the template form as well.
    EXPECT_FALSE(
        PoolExtensions::CreateFromPool(std::shared_ptr<Platform::AssetReference>()).result());
    EXPECT_EQ(PoolExtensions::GetOrCreatePoolAsync(nullptr), nullptr);
    // A reference that names no asset completes at once with an empty result, and no load has to
    // be waited for.
    Task<Ref<Entity>> empty =
        PoolExtensions::CreateFromPool(std::make_shared<Platform::AssetReference>(), 4);
    ASSERT_TRUE(empty.IsCompleted());
    EXPECT_FALSE(empty.result());

    auto broken = std::make_shared<Platform::AssetReference>("0b0b0b");
    Task<Ref<Entity>> failed = PoolExtensions::CreateFromPool(broken, 4);
    Loads();
    ASSERT_TRUE(failed.IsCompleted());
    // A failed load, unlike a missing reference, reaches the caller as an exception from result().
    EXPECT_THROW(failed.result(), Platform::AssetLoadError);
    // The failed load keeps its slot, so 1 of the 4 allowed is used up without an instance.
    EXPECT_EQ(PoolExtensions::GetOrCreatePoolAsync(broken)->count, 1);
}

TEST_F(PoolExtensionsTest, TemplatePoolActivatesLimitsAndOutlivesTheRegistry) {
    Entity* cell = Template("Cell");
    auto* grid = world.CreateEntity("Grid")->AddComponent<TemplatePool>([&](TemplatePool& pool) {
        // Set in the callback, so the pool knows its template and limit from the time it is added.
        pool.template_ = cell;
        pool.limit = 2;
    });
    Entity* a = grid->Get();
    Entity* b = grid->Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(grid->Get(), nullptr);
    grid->Recover(a);
    EXPECT_FALSE(a->activeSelf());
    // Empties the static registry only. The component keeps a pool of its own, so its idle
    // instance is still there and comes out active.
    PoolExtensions::ClearAll();
    EXPECT_EQ(grid->Get(), a);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolExtensionsTest, SceneObjectRecoverReturnsItsObjectToEitherPool) {
    Entity* tmpl = Template("Effect");
    // Placed on the template so that the instances carry it and can send themselves back.
    tmpl->AddComponent<SceneObjectRecover>();
    Entity* effect = PoolExtensions::CreateFromPool(tmpl);
    // Goes through the registry by the object's name, whereas RecoverToPool below uses the pool
    // set in `templatePool`.
    effect->GetComponent<SceneObjectRecover>()->Recover();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl), effect);

    auto* owned = world.CreateEntity("Owner")->AddComponent<TemplatePool>(
        [&](TemplatePool& pool) { pool.template_ = tmpl; });
    Entity* cell = owned->Get();
    auto* recover = cell->GetComponent<SceneObjectRecover>();
    recover->RecoverToPool();  // no templatePool set: nothing
    EXPECT_TRUE(cell->activeSelf());
    recover->templatePool = owned;
    recover->RecoverToPool();
    EXPECT_FALSE(cell->activeSelf());
    EXPECT_EQ(owned->Get(), cell);
}

TEST_F(PoolExtensionsTest, RecoverByDisReturnsItsObjectBeyondTheDistanceInThreeDimensions) {
    Entity* tmpl = Template("Arrow");
    tmpl->AddComponent<RecoverByDis>();
    Entity* hero = world.CreateEntity("Hero");
    Entity* arrow = PoolExtensions::CreateFromPool(tmpl);
    world.Tick(0.02f);
    EXPECT_TRUE(arrow->activeSelf());  // no target: nothing is measured

    arrow->GetComponent<RecoverByDis>()->target = hero;
    // The hero stands at the origin, so the distance is 3, which is not yet beyond the limit.
    arrow->transform().setPosition({0, 3, 0});
    world.Tick(0.02f);
    EXPECT_TRUE(arrow->activeSelf());
    // The whole offset of 3.5 is along z. A distance measured in x and y alone would be 0, and the
    // arrow would stay out.
    arrow->transform().setPosition({0, 0, 3.5f});
    world.Tick(0.02f);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(PoolExtensionsTest, RecoverByTimeReturnsItsObjectAfterGameTimeAndCancelsWhenDisabled) {
    Entity* tmpl = Template("Number");
    tmpl->AddComponent<RecoverByTime>([](RecoverByTime& recover) { recover.time = 0.5f; });
    Entity* number = PoolExtensions::CreateFromPool(tmpl);
    world.Tick(0.25f);
    // At time scale 0 the next four ticks add a full second of real time but no game time, so the
    // timer stays at 0.25 of its 0.5 seconds.
    world.time().setTimeScale(0);
    for (int i = 0; i < 4; ++i) {
        world.Tick(0.25f);
    }
    EXPECT_TRUE(number->activeSelf());
    world.time().setTimeScale(1);
    // Two ticks bring the game time to 0.75, clearly past 0.5, so the result does not hang on what
    // happens at exactly 0.5.
    world.Tick(0.25f);
    world.Tick(0.25f);
    EXPECT_FALSE(number->activeSelf());

    EXPECT_EQ(PoolExtensions::CreateFromPool(tmpl), number);
    auto* recover = number->GetComponent<RecoverByTime>();
    // Taking the object out again has started a new timer, without any call from the test.
    EXPECT_TRUE(Platform::IsInvoking(*recover, "Recover"));
    // Disabling has to cancel the timer: one left over from an earlier use could return the object
    // too soon after it is handed out again.
    number->SetActive(false);
    EXPECT_FALSE(Platform::IsInvoking(*recover, "Recover"));
}

// A pooled plain object that records the calls made on it.
class BuffArg : public Func::ClassPool::IPool {
  public:
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init"); }
};

TEST(ClassPoolTest, CreateReusesTheOldestReturnedObjectAndInitsItBeforeInit) {
    using Func::ClassPool;
    // The pools are static, one per type, so objects left by earlier use are cleared before
    // counting on what Create returns.
    ClassPool::pools<BuffArg>().clear();
    std::shared_ptr<BuffArg> first = ClassPool::Create<BuffArg>();
    ClassPool::Recover(first);
    std::shared_ptr<BuffArg> again =
        ClassPool::Create<BuffArg>([](BuffArg& arg) { arg.calls.push_back("init"); });
    EXPECT_EQ(again, first);
    // The list is never cleared, so the first "Init" is from the original creation. The reuse adds
    // "Init" again, and only then does the caller's callback run, so it can overwrite what Init
    // has reset.
    EXPECT_EQ(again->calls, (std::vector<std::string>{"Init", "Init", "init"}));
    // The only returned object is out again, so the pool is empty and a new one has to be made.
    EXPECT_NE(ClassPool::Create<BuffArg>(), first);

    // A null must not be queued, or the next Create would have nothing to call Init on.
    ClassPool::Recover<BuffArg>(nullptr);
    std::shared_ptr<BuffArg> made = ClassPool::Create<BuffArg>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->calls, std::vector<std::string>{"Init"});
    EXPECT_TRUE(ClassPool::pools<BuffArg>().empty());
}

}  // namespace
}  // namespace Common::ObjectPool
