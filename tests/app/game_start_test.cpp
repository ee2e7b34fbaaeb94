/*
 * Checks the order of the start-up steps and what happens when the document reader is missing or
 * the first scene fails. The fixture writes a content folder with one scene; its scene builder,
 * two startup hooks and a SceneLoadComplete listener each append to `steps`, which the tests
 * compare as one sequence. The last two tests use the demo content instead, one for its catalogue
 * and one for a start up to the resident objects.
 */
#include "app/game_start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/core/log.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"
#include "platform/startup/startup_hooks.h"
#include "support/temp_content.h"
#include "tests/common/startup_content.h"

namespace {

using ::testing::ElementsAre;

// Notes when it starts.
class StartRecorder : public Platform::Component {
  public:
    void OnStart() override { started = true; }
    // Lets the ready hook tell a component that merely exists from one that has started.
    bool started = false;
};

class GameStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Hooks are process-wide, so those already registered would otherwise run in these tests
        // as well.
        Platform::StartupHooks::Reset();
        // The text of the scene file is the same word as the builder key registered below; the
        // failure test overwrites it with a word that has no builder.
        content.Write("scenes/first.scene", "first");
        content.Write("catalog.json",
                      R"({"firstScene": "First", "entries": {)"
                      R"("First": {"kind": "scene", "path": "scenes/first.scene"}}})");
        (*builders)["first"] = [this](Platform::Scene& scene) {
            Platform::Entity* root = world.CreateEntityIn(scene, "Root");
            recorder = root->AddComponent<StartRecorder>();
            steps.push_back("scene objects created");
            return std::vector<Platform::Entity*>{root};
        };
        Platform::StartupHooks::Add(Platform::StartupPhase::ModulesLoaded, "modules",
                                    [this] { steps.push_back("modules loaded"); });
        Platform::StartupHooks::Add(Platform::StartupPhase::FirstSceneReady, "ready", [this] {
            // `recorder` is null when no scene was built, so the plain wording covers both a
            // skipped scene and one that has already started. The longer wording proves that the
            // objects exist and OnStart is still to come.
            steps.push_back(recorder && !recorder->started ? "first scene ready, not started"
                                                           : "first scene ready");
        });
        // Kept in a member so that TearDown can hand the same function to RemoveListener.
        loaded = [this](std::string key) { steps.push_back("SceneLoadComplete " + key); };
        Common::Event::GlobalEvent::SceneLoadComplete->AddListener(loaded);
    }
    void TearDown() override {
        // The listener and the hooks capture this fixture, while the event and the hook list
        // outlive it, so both must be cleared before the fixture is destroyed.
        Common::Event::GlobalEvent::SceneLoadComplete->RemoveListener(loaded);
        Platform::StartupHooks::Reset();
    }

    // Declared ahead of the world, so it is constructed first and destroyed after it.
    Platform::LogCapture log;
    Platform::World world;
    TestSupport::TempContent content;
    // Held by shared pointer so that the reader a test creates works with the map filled in SetUp.
    std::shared_ptr<std::map<std::string, TestSupport::StartupDocumentReader::Builder>> builders =
        std::make_shared<std::map<std::string, TestSupport::StartupDocumentReader::Builder>>();
    // Belongs to the world's entity; null until the scene builder has run.
    StartRecorder* recorder = nullptr;
    Platform::Function<void(std::string)> loaded;
    std::vector<std::string> steps;
};

TEST_F(GameStartTest, HooksRunBeforeTheFirstSceneLoadsAndAfterItsObjectsExistBeforeTheyStart) {
    Quorvel::App::StartGame(world, content.content(),
                            std::make_unique<TestSupport::StartupDocumentReader>(builders), 0.02f,
                            100);
    // The load is announced before the ready hooks run, and the scene's objects are created before
    // either.
    EXPECT_THAT(steps, ElementsAre("modules loaded", "scene objects created",
                                   "SceneLoadComplete First", "first scene ready, not started"));
    // One tick after start-up is the latest point by which OnStart must have run.
    world.Tick(0.02f);
    EXPECT_TRUE(recorder->started);
}

TEST_F(GameStartTest, WithoutADocumentReaderTheFirstSceneIsSkippedAndTheHooksStillRun) {
    Quorvel::App::StartGame(world, content.content(), nullptr, 0.02f, 100);
    // Neither the builder nor SceneLoadComplete leaves an entry, and the null recorder makes the
    // ready hook use its plain wording.
    EXPECT_THAT(steps, ElementsAre("modules loaded", "first scene ready"));
    EXPECT_TRUE(log.Contains("no document reader"));
}

TEST_F(GameStartTest, AFirstSceneThatFailsStopsTheStart) {
    content.Write("scenes/first.scene", "fail");
    // The error has to reach StartGame's caller; unlike a missing reader, a failing scene is not
    // skipped.
    EXPECT_THROW(Quorvel::App::StartGame(
                     world, content.content(),
                     std::make_unique<TestSupport::StartupDocumentReader>(builders), 0.02f, 100),
                 std::runtime_error);
}

TEST(DemoContentTest, TheCatalogueStartsOnTheBootScene) {
    Platform::Catalog catalog =
        Platform::Catalog::Load(Platform::ContentFolder(QUORVEL_SOURCE_DIR "/content/demo"));
    // Needs no World, since the first scene's name is known once the catalogue is loaded.
    EXPECT_EQ(catalog.firstScene(), "Boot");
}

TEST(DemoContentTest, StartUpOnTheDemoReachesTheResidentObjects) {
    Quorvel::App::RegisterLayers();
    Platform::World world;
    Platform::LogCapture log;
    int residentsLoaded = 0;
    Platform::Function<void()> count = [&] { ++residentsLoaded; };
    Common::Event::GlobalEvent::ResidentTemplateLoaded->AddListener(count);
    int64_t frames =
        Quorvel::App::StartGame(world, QUORVEL_SOURCE_DIR "/content/demo",
                                std::make_unique<Platform::Serialize::RegistryDocumentReader>(
                                    Platform::Reflect::ProcessRegistry()),
                                0.02f, 600);
    // Does not run at all if the event was already raised during StartGame; otherwise it ends with
    // the event or at frame 600.
    for (; frames < 600 && residentsLoaded == 0; ++frames) {
        world.Tick(0.02f);
    }
    Common::Event::GlobalEvent::ResidentTemplateLoaded->RemoveListener(count);
    // Zero would mean that the frames ran out, and a higher count that the residents were
    // announced more than once.
    EXPECT_EQ(residentsLoaded, 1);
    EXPECT_TRUE(log.Contains("常驻预制体加载完毕"));
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty())
        << log.Texts(Platform::LogLevel::Error)[0];
}

}  // namespace
