/*
 * Runs the static loading functions of Mgr against a small content folder written to disk, and
 * checks the scene events, the reference counts and the results. Set-up writes the files and the
 * catalog, gives the loader a document reader and initialises it; after that a load moves forward
 * only when the world ticks. Listeners on the global scene events append to one list, so the tests
 * can compare both what fired and in which order. The last tests need no content: they cover the
 * current settings instance and the percent text.
 */
#include "common/resource/mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "common/resource/progress_text.h"
#include "common/setting/game_init_settings.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/temp_content.h"
#include "tests/common/startup_content.h"

namespace {

using Common::Event::GlobalEvent;
using Common::Resource::Mgr;
using ::testing::ElementsAre;

class MgrTest : public ::testing::Test {
  protected:
    // The order matters: the files and the catalog must exist before Initialize reads the folder,
    // and the reader has to be set before a document is loaded.
    void SetUp() override {
        content.Write("templates/hero.tpl", "Hero");
        content.Write("texts/notes.txt", "notes");
        content.Write("scenes/Level.scene", "level");
        content.Write("scenes/Bad.scene", "fail");
        // Hero and Notes carry a guid and can be reached through an AssetReference. The scenes
        // have none and are loaded by key.
        content.WriteCatalog({
            {"Hero", "template", "templates/hero.tpl", {}, "", "guid-hero"},
            {"Notes", "text", "texts/notes.txt", {}, "", "guid-notes"},
            {"Level", "scene", "scenes/Level.scene"},
            {"Bad", "scene", "scenes/Bad.scene"},
        });
        (*builders)["level"] = [this](Platform::Scene& scene) {
            return std::vector<Platform::Entity*>{world.CreateEntityIn(scene, "LevelRoot")};
        };
        loader.SetDocumentReader(std::make_unique<TestSupport::StartupDocumentReader>(builders));
        loader.Initialize(Platform::ContentFolder(content.content()));
        // Gives the initialisation a frame to finish before a test starts its first load.
        Tick();
        onStart = [this](std::string key) { events.push_back("start " + key); };
        onComplete = [this](std::string key) { events.push_back("complete " + key); };
        GlobalEvent::SceneLoadStart->AddListener(onStart);
        GlobalEvent::SceneLoadComplete->AddListener(onComplete);
    }
    // The global events outlive the fixture and the listeners capture `this`, so leaving them
    // registered would let a later event call into a destroyed object. They are members so that
    // the same objects can be handed to RemoveListener.
    void TearDown() override {
        GlobalEvent::SceneLoadStart->RemoveListener(onStart);
        GlobalEvent::SceneLoadComplete->RemoveListener(onComplete);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.016f);
        }
    }

    // Declared before the world and so destroyed after it, which means the capture is still there
    // while the world shuts down.
    Platform::LogCapture log;
    Platform::World world;
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
    // Shared with the document reader that the loader takes over, so builders added here are seen
    // by the reader.
    std::shared_ptr<std::map<std::string, TestSupport::StartupDocumentReader::Builder>> builders =
        std::make_shared<std::map<std::string, TestSupport::StartupDocumentReader::Builder>>();
    Platform::Function<void(std::string)> onStart;
    Platform::Function<void(std::string)> onComplete;
    std::vector<std::string> events;
};

TEST_F(MgrTest, LoadSceneFiresStartAtOnceAndCompleteWhenTheHandleCompletes) {
    Platform::SceneHandle handle =
        Mgr::LoadScene("Level", Platform::SceneLoadMode::Additive, true, 0);
    // No tick has run yet, so the start event comes from inside the LoadScene call itself.
    EXPECT_THAT(events, ElementsAre("start Level"));
    EXPECT_FALSE(handle.isDone());
    Tick(5);
    EXPECT_TRUE(handle.isDone());
    EXPECT_THAT(events, ElementsAre("start Level", "complete Level"));
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
}

TEST_F(MgrTest, LoadSceneHeldBackCompletesBeforeActivation) {
    // The false holds activation back: loading finishes and the complete event fires, but the
    // scene's objects do not appear until ActivateAsync is called.
    Platform::SceneHandle handle =
        Mgr::LoadScene("Level", Platform::SceneLoadMode::Additive, false, 0);
    Tick(5);
    EXPECT_THAT(events, ElementsAre("start Level", "complete Level"));
    EXPECT_EQ(world.Find("LevelRoot"), nullptr) << "not activated yet";
    handle.ActivateAsync();
    Tick(3);
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
}

TEST_F(MgrTest, AFailedSceneLoadFiresNoCompleteAndIsLogged) {
    Mgr::LoadScene("Bad", Platform::SceneLoadMode::Additive, true, 0);
    Tick(5);
    // Code that waits for the complete event alone would wait for good after a failed load; here
    // the failure shows in the log.
    EXPECT_THAT(events, ElementsAre("start Bad"));
    EXPECT_TRUE(log.Contains("bad document"));
}

TEST_F(MgrTest, AssetReferenceLoadsReuseTheReferencesOperationAndCheckTheKind) {
    Platform::AssetReference hero("guid-hero");
    Platform::Task<Platform::Ref<Platform::Entity>> first = Mgr::AssetReferenceLoadTemplate(&hero);
    // Taken after the first load so that it can be compared once three more loads have been
    // requested on the same reference.
    Platform::AssetHandle<Platform::Object> operation = hero.operationHandle();
    Platform::Task<Platform::Ref<Platform::Entity>> second = Mgr::AssetReferenceLoadTemplate(&hero);
    Platform::Task<Platform::Ref<Platform::Sprite>> asSprite = Mgr::AssetReferenceLoadSprite(&hero);
    Platform::Task<Platform::Ref<Platform::Object>> any = Mgr::AssetRefLoad(&hero);
    EXPECT_EQ(hero.operationHandle().request(), operation.request()) << "nothing new started";
    // Four requests on one reference hold the asset once, because they share a single operation.
    EXPECT_EQ(loader.referenceCount("Hero"), 1);
    Tick(3);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_NE(first.result().get(), nullptr);
    EXPECT_EQ(second.result().get(), first.result().get());
    // The wrong kind is reported as a null result of a finished task, not as an exception.
    EXPECT_EQ(asSprite.result().get(), nullptr) << "a template is not a sprite";
    EXPECT_EQ(any.result().get(), first.result().get());

    // A null reference completes at once with null, before another tick, so the caller has nothing
    // to wait for.
    Platform::Task<Platform::Ref<Platform::AudioClip>> missing =
        Mgr::AssetReferenceLoadAudio(nullptr);
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(missing.result().get(), nullptr);
}

TEST_F(MgrTest, LoadsAndInstancesGoThroughTheCurrentWorldsLoader) {
    // No loader is passed in: Mgr finds the one that belongs to this fixture's world.
    Platform::AssetHandle<Platform::TextAsset> notes = Mgr::LoadTextAsset("Notes");
    Platform::AssetHandle<Platform::Entity> instance = Mgr::InstantiateAsync("Hero");
    Tick(3);
    ASSERT_NE(notes.result(), nullptr);
    EXPECT_EQ(notes.result()->text(), "notes");
    ASSERT_NE(instance.result(), nullptr);
    EXPECT_EQ(instance.result()->name(), "Hero(Clone)");
    // The release takes the loaded object instead of its handle, and the single reference drops to
    // zero.
    EXPECT_TRUE(Mgr::ReleaseAsset(notes.result()));
    EXPECT_EQ(loader.referenceCount("Notes"), 0);
    EXPECT_TRUE(Mgr::ReleaseInstance(instance.result()));
    // The released instance is looked up only after a frame, which gives its destruction time to
    // take effect.
    Tick();
    EXPECT_EQ(world.Find("Hero(Clone)"), nullptr);
}

TEST(GameInitSettingsTest, InsFollowsTheMostRecentlyCreatedUntilItIsFreed) {
    auto first = std::make_unique<Common::Setting::GameInitSettings>();
    EXPECT_EQ(Common::Setting::GameInitSettings::ins(), first.get());
    // Copying counts as creating, so the copy takes over as the current instance.
    Common::Setting::GameInitSettings copy(*first);
    EXPECT_EQ(Common::Setting::GameInitSettings::ins(), &copy);
    auto last = std::make_unique<Common::Setting::GameInitSettings>();
    EXPECT_EQ(Common::Setting::GameInitSettings::ins(), last.get());
    last.reset();
    // `first` and `copy` are still alive, but freeing the current instance does not fall back to
    // them: ins() becomes null.
    EXPECT_EQ(Common::Setting::GameInitSettings::ins(), nullptr);
}

struct PercentCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    float fraction;
    const char* text;
};

class PercentTest : public ::testing::TestWithParam<PercentCase> {};

// The fraction is multiplied by 100, rounded to two decimals and stripped of trailing zeros: 2/3
// gives 66.67%, while 0.001 gives 0.1% and not 0.10%.
TEST_P(PercentTest, TwoDecimalsInTheShortestForm) {
    EXPECT_EQ(Common::Resource::FormatPercent(GetParam().fraction), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentTest,
                         ::testing::Values(PercentCase{"Zero", 0, "0%"},
                                           PercentCase{"Half", 0.5f, "50%"},
                                           PercentCase{"Whole", 1, "100%"},
                                           PercentCase{"TwoThirds", 2.0f / 3.0f, "66.67%"},
                                           PercentCase{"Rounded", 0.12345f, "12.35%"},
                                           PercentCase{"Tenth", 0.001f, "0.1%"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
