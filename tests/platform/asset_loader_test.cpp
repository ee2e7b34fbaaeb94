/*
 * Runs the asset loader against a temporary content folder and a world advanced by hand, and
 * checks what its handles, tasks, scenes, instances and reference counts report. The fixture
 * writes the files and the catalogue; a test then initialises the loader, asks for keys and ticks
 * the world, because a load asked of the loader ends in a later tick and not inside the call.
 * Counts are read back by key, so a test can show that a release, a replaced scene or a destroyed
 * instance gave up what it held, dependencies included. Settings, templates and scenes go through
 * a fake document reader whose log shows which documents were read and in what order.
 */
#include "platform/assets/asset_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/assets/asset_reference.h"
#include "platform/core/world.h"
#include "support/fake_document_reader.h"
#include "support/png_bytes.h"
#include "support/temp_content.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TestSupport::AssetUser;
using TestSupport::FakeSettings;
using TestSupport::OtherSettings;
using TestSupport::TempContent;

// A mono 16-bit WAV file of `frames` silent frames at 8000 Hz.
std::string SilentWav(int frames) {
    // WAV header numbers are little-endian, so the low byte goes first: le(8000, 4) is 0x1F40 and
    // gives the bytes 40 1F 00 00.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
        return out;
    };
    // One channel of 16-bit samples takes two bytes a frame, so 80 frames make 160 bytes of data.
    uint32_t data = static_cast<uint32_t>(frames) * 2;
    // The RIFF size counts what follows its own field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples, so 196 for 80 frames. The
    // format fields must agree with each other: 8000 frames a second times 2 bytes a frame is the
    // byte rate of 16000.
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// Holds a world, its loader and a filled content folder. The loader is left uninitialised by
// SetUp, so a test can load before the catalogue is there, or rewrite files and the catalogue
// first.
class AssetLoaderTest : public ::testing::Test {
  protected:
    // In the document files a "dep" line names the catalogue key of a dependency, "value" sets the
    // settings' value, "entity" names an entity to make, and "fail" makes the read fail with the
    // rest of the line as its message.
    void SetUp() override {
        content.Write("texts/greeting.txt", "hello");
        content.Write("texts/farewell.txt", "bye");
        content.Write("audio/beep.wav", SilentWav(80));
        content.Write("sprites/icon.png", TestSupport::PngOf(7, 3));
        content.Write("sprites/broken.png", "not a picture");
        content.Write("settings/config.cfg", "dep greeting\nvalue tuned");
        // No catalogue entry has the key "ghost", so this file exists but its dependency can't be
        // resolved.
        content.Write("settings/broken.cfg", "dep ghost");
        content.Write("settings/bad.cfg", "fail no such field 'speed'");
        // The two files name each other, which makes the shortest cycle that passes through a
        // second asset.
        content.Write("settings/loopA.cfg", "dep loopB");
        content.Write("settings/loopB.cfg", "dep loopA");
        content.Write("templates/enemy.tpl", "entity Enemy\ndep greeting");
        content.Write("scenes/level1.scene", "entity Hero\ndep farewell");
        content.Write("scenes/level2.scene", "entity Boss");
        content.Write("scenes/overlay.scene", "entity Hud");
        content.Write("scenes/menu.scene", "entity Menu");
        // The keys matter to the tests, not the file names: dependencies, error messages and
        // reference counts go by key. Two entries also carry a guid, which the asset reference
        // tests use in place of the key.
        content.WriteCatalog({
            {"greeting", "text", "texts/greeting.txt", {}, "", "guid-greeting"},
            {"farewell", "text", "texts/farewell.txt"},
            {"beep", "audio", "audio/beep.wav"},
            {"icon", "sprite", "sprites/icon.png"},
            {"brokenIcon", "sprite", "sprites/broken.png"},
            {"config", "settings", "settings/config.cfg"},
            {"broken", "settings", "settings/broken.cfg"},
            {"bad", "settings", "settings/bad.cfg"},
            {"loopA", "settings", "settings/loopA.cfg"},
            {"loopB", "settings", "settings/loopB.cfg"},
            {"enemy", "template", "templates/enemy.tpl", {}, "", "guid-enemy"},
            {"level1", "scene", "scenes/level1.scene"},
            {"level2", "scene", "scenes/level2.scene"},
            {"overlay", "scene", "scenes/overlay.scene"},
            {"menu", "scene", "scenes/menu.scene"},
        });
        // The loader takes ownership of the reader, so the log is shared with it through a
        // shared_ptr; that is how a test can still look at the calls afterwards.
        loader.SetDocumentReader(std::make_unique<TestSupport::FakeDocumentReader>(calls));
    }

    // Starts the loader on the catalogue as it is now on disk, so changes to the files or the
    // catalogue go before this call. One tick is enough for the operation to end. The fatal
    // assertion needs a function that returns void.
    void Initialize() {
        OperationHandle init = loader.Initialize(ContentFolder(content.content()));
        Tick();
        ASSERT_EQ(init.status(), AssetStatus::Succeeded) << init.error();
    }
    // Advances the world by whole frames of 16 ms; loads and scene changes take effect in these
    // ticks.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.016f);
        }
    }
    // Ticks until the handle ended, within a bound of frames.
    void Settle(const OperationHandle& handle) {
        // The bound turns a load that doesn't end into a failed check after 20 frames instead of a
        // hanging test. It takes the common OperationHandle, so asset and scene handles both work,
        // and it stops at failure as well as success: the caller still has to check the status.
        for (int i = 0; i < 20 && handle.status() == AssetStatus::Loading; ++i) {
            Tick();
        }
    }
    // Keeps the order of the world's own list, so a comparison with ElementsAre checks the order
    // of the scenes as well as their names.
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (Scene* scene : world.scenes()) {
            names.push_back(scene->name());
        }
        return names;
    }

    World world;
    // Initialised from the world, so it must stay declared below it.
    AssetLoader& loader = world.GetSystem<AssetLoader>();
    TempContent content;
    // Shared with the fake reader, which adds a line for a document it reads.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(AssetLoaderTest, TextLoadByKeyCompletesInALaterTick) {
    Initialize();
    AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>("greeting");
    // Taken while the load is still running, to show that a task handed out early completes
    // together with its handle and yields the same object.
    Task<Ref<TextAsset>> task = handle.task();
    EXPECT_TRUE(handle.isValid());
    EXPECT_EQ(handle.status(), AssetStatus::Loading);
    EXPECT_EQ(handle.percentComplete(), 0.0f);
    EXPECT_EQ(handle.result(), nullptr);
    EXPECT_FALSE(task.IsCompleted());

    // A single frame takes a text asset from Loading to Succeeded, and the percentage from 0 to 1.
    Tick();
    ASSERT_EQ(handle.status(), AssetStatus::Succeeded) << handle.error();
    EXPECT_EQ(handle.percentComplete(), 1.0f);
    ASSERT_NE(handle.result(), nullptr);
    EXPECT_EQ(handle.result()->text(), "hello");
    EXPECT_EQ(handle.result()->name(), "greeting");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.result().get(), handle.result());
}

TEST_F(AssetLoaderTest, ACachedAssetStillCompletesInALaterFrame) {
    Initialize();
    AssetHandle<TextAsset> first = loader.LoadAsset<TextAsset>("greeting");
    Settle(first);
    // The first handle still holds the asset, so this load finds it already in memory. It reports
    // Loading until the next tick all the same, so callers see one order of events whether or not
    // the asset was loaded before.
    AssetHandle<TextAsset> second = loader.LoadAsset<TextAsset>("greeting");
    EXPECT_EQ(second.status(), AssetStatus::Loading);
    Tick();
    EXPECT_EQ(second.result(), first.result());
    // Both handles share one object, but each load counts as a reference of its own.
    EXPECT_EQ(loader.referenceCount("greeting"), 2);
}

TEST_F(AssetLoaderTest, LoadsAskedForBeforeTheCatalogueWaitForIt) {
    // No tick runs between this call and the load, so the catalogue is still pending when the key
    // is asked for. The load has to be kept until the catalogue is in, not refused.
    loader.Initialize(ContentFolder(content.content()));
    AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>("farewell");
    Settle(handle);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    EXPECT_EQ(handle.result()->text(), "bye");
}

// A coroutine waiting on a load when its world ends is destroyed with the world's loader, and
// lets go of what it held, instead of waiting forever on a load that will never end; the load
// reads as failed.
TEST_F(AssetLoaderTest, AWaitOnALoadEndsWithTheWorld) {
    // Serves as a marker for the coroutine's lifetime: once it has been moved into the coroutine,
    // the weak pointer expires when the coroutine's frame is destroyed.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    // Declared outside the block so that the handle outlives its world and can still be asked for
    // its status and error.
    std::optional<AssetHandle<TextAsset>> kept;
    {
        World other;
        AssetLoader& otherLoader = other.GetSystem<AssetLoader>();
        otherLoader.Initialize(ContentFolder(content.content()));
        // Both arguments are taken by value, so they live in the coroutine's frame for as long as
        // it is suspended at the co_await.
        auto wait = [](AssetHandle<TextAsset> handle, std::shared_ptr<int> keep) -> Task<void> {
            co_await handle.task();
            ++*keep;
        };
        kept = otherLoader.LoadAsset<TextAsset>("greeting");
        // The marker is moved, not copied. A copy left in this scope would keep the count above
        // zero, and the check for expiry below would fail even with the coroutine gone.
        Task<void> waiting = wait(*kept, std::move(held));
        EXPECT_FALSE(waiting.IsCompleted());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(kept->status(), AssetStatus::Failed);
    EXPECT_THAT(kept->error(), HasSubstr("loader was destroyed"));
}

// Unlike a load made while the catalogue is pending, a load on a loader that was not initialised
// ends as failed, with the reason in its handle.
TEST_F(AssetLoaderTest, LoadsWithoutACatalogueFail) {
    AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>("greeting");
    Settle(handle);
    EXPECT_EQ(handle.status(), AssetStatus::Failed);
    EXPECT_THAT(handle.error(), HasSubstr("catalogue is not initialised"));
}

TEST_F(AssetLoaderTest, UnknownKeysAndOtherKindsFailTheHandleWithTheReason) {
    Initialize();
    // The loads below have different asset types; rewrapping their requests as handles to Object
    // lets one table hold them together.
    struct Case {
        AssetHandle<Object> handle;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<TextAsset>("missing").request()),
                     "no asset has the key 'missing' in the catalogue"});
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<AudioClip>("greeting").request()),
                     "'greeting' is of kind text, not audio"});
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<Entity>("config").request()),
                     "'config' is of kind settings, not template"});
    // A scene key is refused even for the general type Object, since scenes are loaded with
    // LoadSceneAsync.
    cases.push_back({loader.LoadAsset<Object>("level1"), "'level1' is a scene"});
    // The kind is right here, as the key names settings, but the file yields FakeSettings. The
    // mismatch is therefore reported as one of type and not of kind.
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<OtherSettings>("config").request()),
                     "'config' is not of the requested type"});
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<FakeSettings>("broken").request()),
                     "'broken' depends on 'ghost', which is not in the catalogue"});
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<FakeSettings>("bad").request()),
                     "no such field 'speed'"});
    // The message spells out the path walked through the dependencies, ending with the key that
    // closes the cycle.
    cases.push_back({AssetHandle<Object>(loader.LoadAsset<FakeSettings>("loopA").request()),
                     "dependency cycle: loopA -> loopB -> loopA"});
    std::vector<Task<Ref<Object>>> tasks;
    for (Case& test : cases) {
        // Even a key that isn't in the catalogue gives a handle that is still loading. Errors
        // arrive through the handle and the task, not as an exception from LoadAsset.
        EXPECT_EQ(test.handle.status(), AssetStatus::Loading) << test.message;
        tasks.push_back(test.handle.task());
    }
    // The eight loads run side by side, so these four frames have to be enough for all of them.
    Tick(4);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].handle.status(), AssetStatus::Failed) << cases[i].message;
        EXPECT_THAT(cases[i].handle.error(), HasSubstr(cases[i].message));
        // The failure reaches the task too: it is faulted, and reading its result throws
        // AssetLoadError.
        ASSERT_TRUE(tasks[i].IsFaulted()) << cases[i].message;
        EXPECT_THROW(tasks[i].result(), AssetLoadError);
    }
}

// The count goes 2, 1, 0: one for each load, then one down for the handle's Release and one for
// ReleaseAsset on the object itself.
TEST_F(AssetLoaderTest, ReferencesAreCountedAndTheLastReleaseFreesTheAsset) {
    Initialize();
    AssetHandle<TextAsset> a = loader.LoadAsset<TextAsset>("greeting");
    AssetHandle<TextAsset> b = loader.LoadAsset<TextAsset>("greeting");
    Tick();
    ASSERT_NE(a.result(), nullptr);
    EXPECT_EQ(a.result(), b.result());
    // A Ref watches the object without counting as a reference. The count stays at 2 here, and the
    // Ref turns false when the asset is freed.
    Ref<TextAsset> held = a.resultRef();
    EXPECT_EQ(loader.referenceCount("greeting"), 2);

    // A released handle reads as one that was never given a load, status None and no result, while
    // the asset lives on for the other handle.
    a.Release();
    EXPECT_FALSE(a.isValid());
    EXPECT_EQ(a.result(), nullptr);
    EXPECT_EQ(a.status(), AssetStatus::None);
    EXPECT_TRUE(held);
    EXPECT_EQ(loader.referenceCount("greeting"), 1);

    // Releasing by object gives up the reference that the other handle stood for, so that handle
    // becomes invalid without having been touched.
    EXPECT_TRUE(loader.ReleaseAsset(held.get()));
    EXPECT_FALSE(held);
    EXPECT_FALSE(b.isValid());
    EXPECT_EQ(loader.referenceCount("greeting"), 0);
    // The Ref is empty by now, and the loader answers false instead of lowering a count again.
    EXPECT_FALSE(loader.ReleaseAsset(held.get()));

    // An empty handle can be queried and released without effect. Its task is already cancelled,
    // so code that waits on it isn't left waiting.
    AssetHandle<TextAsset> none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.status(), AssetStatus::None);
    EXPECT_EQ(none.percentComplete(), 0.0f);
    EXPECT_EQ(none.result(), nullptr);
    none.Release();
    EXPECT_TRUE(none.task().IsCanceled());
}

TEST_F(AssetLoaderTest, ReleasingWhileLoadingCancelsTheTaskAndLoadsNothing) {
    Initialize();
    AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>("greeting");
    Task<Ref<TextAsset>> task = handle.task();
    // No tick has run yet, so the load is still pending. The task is cancelled within this call,
    // and the ticks that follow must not bring the asset back.
    handle.Release();
    EXPECT_TRUE(task.IsCanceled());
    Tick(2);
    EXPECT_EQ(loader.referenceCount("greeting"), 0);
}

TEST_F(AssetLoaderTest, AudioClipsDecodeFromTheirFile) {
    Initialize();
    AssetHandle<AudioClip> handle = loader.LoadAsset<AudioClip>("beep");
    Settle(handle);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    // Both numbers come from the header made by SilentWav(80), so they show that the file itself
    // was decoded.
    EXPECT_EQ(handle.result()->frameCount(), 80);
    EXPECT_EQ(handle.result()->sampleRate(), 8000);
}

TEST_F(AssetLoaderTest, SpritesDecodeAWholePictureAndFreeItsTextureWithIt) {
    Initialize();
    AssetHandle<Sprite> handle = loader.LoadAsset<Sprite>("icon");
    AssetHandle<Sprite> broken = loader.LoadAsset<Sprite>("brokenIcon");
    Settle(handle);
    Settle(broken);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    EXPECT_EQ(handle.result()->name(), "icon");
    // The sprite covers the whole 7 by 3 picture, and its texture holds four bytes a pixel: 84
    // bytes.
    EXPECT_EQ(handle.result()->rect(), (Rect{0, 0, 7, 3}));
    Ref<Texture2D> texture = handle.result()->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->pixels().size(), 7u * 3u * 4u);
    EXPECT_EQ(broken.status(), AssetStatus::Failed);
    // The message gives both the key and the path, so a bad picture can be found from the error
    // alone.
    EXPECT_THAT(broken.error(), HasSubstr("'brokenIcon' (sprites/broken.png): not a PNG or JPEG"));

    // The texture belongs to the sprite: releasing the sprite's last reference frees both, which
    // the watching Ref shows.
    handle.Release();
    EXPECT_FALSE(texture);
}

TEST_F(AssetLoaderTest, SettingsLoadTheirDependenciesFirstAndHoldThem) {
    Initialize();
    AssetHandle<FakeSettings> handle = loader.LoadAsset<FakeSettings>("config");
    Settle(handle);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    EXPECT_EQ(handle.result()->value, "tuned");
    EXPECT_EQ(handle.result()->name(), "config");
    ASSERT_EQ(handle.result()->assets.size(), 1u);
    Ref<Object> text = handle.result()->assets[0];
    ASSERT_TRUE(text);
    EXPECT_EQ(dynamic_cast<TextAsset*>(text.get())->text(), "hello");
    // This one reference is held by the settings, as the test did not load the text itself. When
    // the settings are released it goes too, and the text is freed.
    EXPECT_EQ(loader.referenceCount("greeting"), 1);

    handle.Release();
    EXPECT_FALSE(text);
    EXPECT_EQ(loader.referenceCount("config"), 0);
}

TEST_F(AssetLoaderTest, SceneLoadsSingleReplaceAndAdditiveJoin) {
    Initialize();
    Entity* kept = world.CreateEntity("Kept");
    // Moves the entity out of the scene it was made in, so that the single loads below don't
    // destroy it.
    world.DontDestroyOnLoad(kept);
    Ref<Entity> keptRef(kept);

    // The last two arguments ask for activation as soon as the scene is loaded, and give the
    // load's priority.
    SceneHandle first = loader.LoadSceneAsync("level1", SceneLoadMode::Single, true, 100);
    EXPECT_EQ(first.scene(), nullptr);
    Settle(first);
    ASSERT_EQ(first.status(), AssetStatus::Succeeded) << first.error();
    ASSERT_NE(first.scene(), nullptr);
    EXPECT_EQ(&world.activeScene(), first.scene());
    // The first two names are the world's own scenes, which stay through a single load; loaded
    // scenes follow in the order they came in.
    EXPECT_THAT(SceneNames(), ElementsAre("DontDestroyOnLoad", "Templates", "level1"));
    ASSERT_NE(world.Find("Hero"), nullptr);
    EXPECT_EQ(world.Find("Hero")->GetComponent<AssetUser>()->assets.at(0)->name(), "farewell");
    // The scene holds the asset its document depends on, for as long as the scene is there.
    EXPECT_EQ(loader.referenceCount("farewell"), 1);

    // An additive load leaves the scenes that are there in place and doesn't change which one is
    // active.
    SceneHandle overlay = loader.LoadSceneAsync("overlay", SceneLoadMode::Additive);
    Settle(overlay);
    EXPECT_THAT(SceneNames(), ElementsAre("DontDestroyOnLoad", "Templates", "level1", "overlay"));
    EXPECT_EQ(&world.activeScene(), first.scene());

    // A single load removes both level1 and overlay. The old handle then has no scene, and the
    // text that level1 held drops to a count of zero.
    SceneHandle second = loader.LoadSceneAsync("level2", SceneLoadMode::Single);
    Settle(second);
    EXPECT_THAT(SceneNames(), ElementsAre("DontDestroyOnLoad", "Templates", "level2"));
    EXPECT_EQ(first.scene(), nullptr);
    EXPECT_EQ(world.Find("Hero"), nullptr);
    EXPECT_NE(world.Find("Boss"), nullptr);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(loader.referenceCount("farewell"), 0);
}

TEST_F(AssetLoaderTest, AHeldSceneCompletesBeforeActivationAndActivatesOnRequest) {
    Initialize();
    // With activation turned off the operation succeeds without a scene: the empty log shows that
    // the document isn't even read until activation is asked for.
    SceneHandle handle = loader.LoadSceneAsync("menu", SceneLoadMode::Additive, false, 0);
    Settle(handle);
    ASSERT_EQ(handle.status(), AssetStatus::Succeeded) << handle.error();
    EXPECT_EQ(handle.scene(), nullptr);
    EXPECT_EQ(world.Find("Menu"), nullptr);
    EXPECT_TRUE(calls->empty());

    // Only files the request; the scene is built in the next tick. Asking again once the scene is
    // active gives a task that is already complete.
    Task<void> activation = handle.ActivateAsync();
    EXPECT_FALSE(activation.IsCompleted());
    Tick();
    ASSERT_TRUE(activation.IsCompleted());
    EXPECT_FALSE(activation.IsFaulted());
    ASSERT_NE(handle.scene(), nullptr);
    EXPECT_EQ(handle.sceneName(), "menu");
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_TRUE(handle.ActivateAsync().IsCompleted());
}

TEST_F(AssetLoaderTest, ScenesDueInOneFrameLoadHigherPriorityFirst) {
    Initialize();
    // Asked for with priorities 1, 10 and 5, and read as 10, 5, 1. The order of the calls differs
    // from the expected order on purpose, so that loading first come, first served would fail the
    // test.
    SceneHandle low = loader.LoadSceneAsync("menu", SceneLoadMode::Additive, true, 1);
    SceneHandle high = loader.LoadSceneAsync("overlay", SceneLoadMode::Additive, true, 10);
    SceneHandle middle = loader.LoadSceneAsync("level2", SceneLoadMode::Additive, true, 5);
    // One tick must cover all three loads; with more frames in between, the log could not show how
    // loads due together are sorted.
    Tick();
    ASSERT_EQ(calls->size(), 3u);
    EXPECT_THAT(*calls, ElementsAre("scene 'overlay' (scenes/overlay.scene)",
                                    "scene 'level2' (scenes/level2.scene)",
                                    "scene 'menu' (scenes/menu.scene)"));
    EXPECT_EQ(low.status(), AssetStatus::Succeeded);
}

TEST_F(AssetLoaderTest, UnloadSceneByNameAndAFailingSceneLeavesNoScene) {
    // Replaces the fixture's file with one that names an entity before it fails, so the check
    // below covers a document that fails after it has begun.
    content.Write("scenes/menu.scene", "entity Menu\nfail broken scene");
    Initialize();
    SceneHandle overlay = loader.LoadSceneAsync("overlay", SceneLoadMode::Additive);
    SceneHandle menu = loader.LoadSceneAsync("menu", SceneLoadMode::Additive);
    Settle(overlay);
    Settle(menu);
    EXPECT_EQ(menu.status(), AssetStatus::Failed);
    EXPECT_THAT(menu.error(), HasSubstr("broken scene"));
    // The failed load must not leave its scene registered in the world.
    EXPECT_EQ(world.FindScene("menu"), nullptr);

    OperationHandle unload = loader.UnloadSceneAsync("overlay");
    // An unknown name doesn't throw: it yields an operation that fails in the tick and names the
    // scene.
    OperationHandle unknown = loader.UnloadSceneAsync("nowhere");
    // The unload takes effect in the next tick, so the scene can still be found right after the
    // call.
    EXPECT_NE(world.FindScene("overlay"), nullptr);
    Tick();
    EXPECT_EQ(unload.status(), AssetStatus::Succeeded);
    EXPECT_EQ(world.FindScene("overlay"), nullptr);
    EXPECT_EQ(overlay.scene(), nullptr);
    EXPECT_EQ(unknown.status(), AssetStatus::Failed);
    EXPECT_THAT(unknown.error(), HasSubstr("'nowhere'"));
}

TEST_F(AssetLoaderTest, InstantiateMakesAnInstanceThatReleaseInstanceDestroys) {
    Initialize();
    // With a null parent the instance becomes a root of the active scene, at the position given.
    AssetHandle<Entity> handle =
        loader.InstantiateAsync("enemy", nullptr, glm::vec3(10000, 10000, 0));
    Settle(handle);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    Ref<Entity> instance = handle.resultRef();
    EXPECT_EQ(instance->name(), "Enemy(Clone)");
    EXPECT_TRUE(instance->activeInHierarchy());
    EXPECT_EQ(instance->parent(), nullptr);
    EXPECT_EQ(&instance->scene(), &world.activeScene());
    EXPECT_EQ(instance->transform().position(), glm::vec3(10000, 10000, 0));
    EXPECT_EQ(instance->GetComponent<AssetUser>()->assets.at(0)->name(), "greeting");
    // The instance holds one reference to its template, and the template in turn holds the text it
    // depends on.
    EXPECT_EQ(loader.referenceCount("enemy"), 1);

    Entity* stranger = world.CreateEntity("Stranger");
    // An entity that the loader didn't make is refused with false, and is not destroyed.
    EXPECT_FALSE(loader.ReleaseInstance(stranger));
    EXPECT_TRUE(loader.ReleaseInstance(instance.get()));
    // The instance goes in this tick. Its reference to the template goes with it, then the
    // template's reference to the text, and the template store ends up empty.
    Tick();
    EXPECT_FALSE(instance);
    EXPECT_EQ(loader.referenceCount("enemy"), 0);
    EXPECT_EQ(loader.referenceCount("greeting"), 0);
    EXPECT_TRUE(world.templateStore().roots().empty());
}

TEST_F(AssetLoaderTest, InstancesUnderAParentAndInstancesDestroyedElsewhere) {
    Initialize();
    Entity* parent = world.CreateEntity("Parent");
    AssetHandle<Entity> child = loader.InstantiateAsync("enemy", parent);
    AssetHandle<Entity> orphan = loader.InstantiateAsync("enemy", world.CreateEntity("Gone"));
    // Destroys the parent after the request but before the tick that would have made the instance,
    // so the load has to notice that its parent is gone.
    world.DestroyImmediate(world.Find("Gone"));
    Settle(child);
    Settle(orphan);
    ASSERT_NE(child.result(), nullptr) << child.error();
    EXPECT_EQ(child.result()->parent(), parent);
    EXPECT_EQ(orphan.status(), AssetStatus::Failed);
    EXPECT_THAT(orphan.error(), HasSubstr("parent was destroyed"));
    // Two instances were asked for, but the failed one gave its reference back.
    EXPECT_EQ(loader.referenceCount("enemy"), 1);

    // Destroys the instance behind the loader's back, without ReleaseInstance. After the next tick
    // its reference must be gone all the same.
    world.DestroyImmediate(child.result());
    Tick();
    EXPECT_EQ(loader.referenceCount("enemy"), 0);
}

TEST_F(AssetLoaderTest, AnAssetReferenceReusesItsOperation) {
    Initialize();
    // The reference goes by the entry's guid, while the loader's counts below go by the key
    // "greeting".
    AssetReference reference("guid-greeting");
    EXPECT_TRUE(reference.RuntimeKeyIsValid());
    EXPECT_FALSE(AssetReference("guid-unknown").RuntimeKeyIsValid());
    EXPECT_FALSE(AssetReference().RuntimeKeyIsValid());

    Task<Ref<TextAsset>> first = reference.LoadAssetAsync<TextAsset>();
    OperationHandle operation = reference.operationHandle();
    // While the reference holds an operation, further loads join it instead of starting another,
    // so the three calls below add up to a count of one.
    Task<Ref<TextAsset>> second = reference.LoadAssetAsync<TextAsset>();
    // Asking the same operation for another type gives a completed task with an empty result, not
    // a fault.
    Task<Ref<AudioClip>> wrongKind = reference.LoadAssetAsync<AudioClip>();
    EXPECT_EQ(reference.operationHandle().request(), operation.request());
    Tick();
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(first.result());
    EXPECT_EQ(first.result(), second.result());
    EXPECT_EQ(first.result()->text(), "hello");
    ASSERT_TRUE(wrongKind.IsCompleted());
    EXPECT_FALSE(wrongKind.result());
    EXPECT_EQ(loader.referenceCount("greeting"), 1);

    // A reference without a guid has nothing to wait for, so its task is complete before the next
    // tick. An unknown guid does start a load, which then faults.
    Task<Ref<TextAsset>> nothing = AssetReference().LoadAssetAsync<TextAsset>();
    ASSERT_TRUE(nothing.IsCompleted());
    EXPECT_FALSE(nothing.result());
    Task<Ref<TextAsset>> unknown = AssetReference("guid-unknown").LoadAssetAsync<TextAsset>();
    Tick();
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_THROW(unknown.result(), AssetLoadError);

    Ref<TextAsset> asset = first.result();
    // Gives up the operation that the loads shared. That was the last reference, so the asset is
    // freed and the handle is no longer valid.
    reference.ReleaseAsset();
    EXPECT_FALSE(asset);
    EXPECT_FALSE(reference.operationHandle().isValid());
}

TEST_F(AssetLoaderTest, AnAssetReferenceInstantiatesItsTemplate) {
    Initialize();
    AssetReference reference("guid-enemy");
    AssetHandle<Entity> handle = reference.InstantiateAsync(glm::vec3(10000, 10000, 0));
    Settle(handle);
    ASSERT_NE(handle.result(), nullptr) << handle.error();
    EXPECT_EQ(handle.result()->transform().position(), glm::vec3(10000, 10000, 0));
    Ref<Entity> instance = handle.resultRef();
    // For a handle made by InstantiateAsync, releasing it also destroys the instance, in the next
    // tick, and gives back the template.
    handle.Release();
    Tick();
    EXPECT_FALSE(instance);
    EXPECT_EQ(loader.referenceCount("enemy"), 0);
}

TEST_F(AssetLoaderTest, CataloguePathsThatLeaveTheFolderAreRefused) {
    // This path leaves the folder by its spelling alone, so the whole catalogue is refused at
    // initialisation, before anything is loaded.
    content.WriteCatalog({{"secret", "text", "../secret.txt"}});
    OperationHandle init = loader.Initialize(ContentFolder(content.content()));
    Tick();
    EXPECT_EQ(init.status(), AssetStatus::Failed);
    EXPECT_THAT(init.error(), HasSubstr("leaves the content folder"));

    // The file lies beside the content folder, and a link inside the folder leads to it. The path
    // in the catalogue looks harmless, so initialisation succeeds and the refusal comes when the
    // load follows the link.
    TempContent::WriteAt(content.root() / "outside.txt", "secret");
    std::filesystem::create_symlink(content.root() / "outside.txt", content.content() / "link.txt");
    content.WriteCatalog({{"linked", "text", "link.txt"}});
    // Also shows that a loader whose first initialisation failed can be initialised again.
    Initialize();
    AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>("linked");
    Settle(handle);
    EXPECT_EQ(handle.status(), AssetStatus::Failed);
    EXPECT_THAT(handle.error(), HasSubstr("leaves the content folder"));
}

TEST_F(AssetLoaderTest, APipeAFolderOrALinkLoopAtACataloguePathFailsItsLoadNamingIt) {
    // Opening a pipe for reading normally blocks until something opens it for writing, so the
    // loader has to recognise it without waiting on it; otherwise this test would hang.
    ASSERT_EQ(mkfifo((content.content() / "pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directories(content.content() / "texts/folder");
    // The link names itself, so resolving it would go round without end.
    std::filesystem::create_symlink("loop.txt", content.content() / "loop.txt");
    content.WriteCatalog({{"pipe", "text", "pipe.txt"},
                          {"folder", "text", "texts/folder"},
                          {"loop", "text", "loop.txt"},
                          {"scenePipe", "scene", "pipe.txt"}});
    Initialize();
    struct Case {
        const char* key;
        const char* error;
    };
    // The messages quote the path from the catalogue and not the key, as "pipe" and 'pipe.txt'
    // show.
    for (const Case& c : {Case{"pipe", "'pipe.txt' is a named pipe"},
                          Case{"folder", "'texts/folder' is a folder, not a file"},
                          Case{"loop", "'loop.txt': a loop of symbolic links"}}) {
        AssetHandle<TextAsset> handle = loader.LoadAsset<TextAsset>(c.key);
        Settle(handle);
        EXPECT_EQ(handle.status(), AssetStatus::Failed) << c.key;
        EXPECT_THAT(handle.error(), HasSubstr(c.error));
    }
    // Uses the same pipe through a scene entry, to show that scene loads refuse it for the same
    // reason as asset loads.
    SceneHandle scene = loader.LoadSceneAsync("scenePipe");
    Settle(scene);
    EXPECT_EQ(scene.status(), AssetStatus::Failed);
    EXPECT_THAT(scene.error(), HasSubstr("'pipe.txt' is a named pipe"));
}

}  // namespace
}  // namespace Platform
