/*
 * Checks how the start-up hooks lead to a script environment. Running the FirstSceneReady phase
 * subscribes to ResidentTemplateLoaded, and triggering that event makes the JsManager create its
 * environment and run Bundle.js. The fixture swaps in its own event and resets the registered
 * hooks around each test, because both are shared state.
 */
#include "script_host/startup/boot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/event/global_event.h"
#include "platform/startup/startup_hooks.h"
#include "script_host/startup/startup_hooks.h"
#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Common::Event::GlobalEvent;
using Platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The start-up hook subscribes to a fresh ResidentTemplateLoaded, restored afterwards, so its
// subscription does not outlive the test.
class BootTest : public ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        saved = GlobalEvent::ResidentTemplateLoaded;
        GlobalEvent::ResidentTemplateLoaded = std::make_shared<Common::Event::Event<>>();
        // Reset comes before the hooks are added, so none are registered twice; a second copy
        // would break the expected subscription count of one.
        Platform::StartupHooks::Reset();
        GamePlay::Js::AddStartupHooks();
    }
    void TearDown() override {
        Platform::StartupHooks::Reset();
        GlobalEvent::ResidentTemplateLoaded = saved;
        ScriptHostTest::TearDown();
    }

    std::shared_ptr<Common::Event::Event<>> saved;
};

TEST_F(BootTest, TheFirstSceneHookTiesEnvironmentCreationToTheResidentObjects) {
    Module("Bundle.js", "record('bundle');");
    Platform::StartupHooks::Run(Platform::StartupPhase::ModulesLoaded);
    EXPECT_TRUE(GlobalEvent::ResidentTemplateLoaded->action.empty());
    Platform::StartupHooks::Run(Platform::StartupPhase::FirstSceneReady);
    EXPECT_EQ(GlobalEvent::ResidentTemplateLoaded->action.count(), 1u);
    // Subscribing creates nothing by itself; the environment waits for the trigger.
    EXPECT_EQ(manager->JsEnv(), nullptr);

    GlobalEvent::ResidentTemplateLoaded->Trigger();
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "bundle"));
    EXPECT_NE(manager->JsEnv(), nullptr);
}

TEST_F(BootTest, WithoutAJsManagerTheResidentObjectsCreateNothingAndSaySo) {
    Platform::StartupHooks::Run(Platform::StartupPhase::FirstSceneReady);
    // The manager goes away between subscription and trigger, so the handler has to check for it
    // when the event fires.
    world.DestroyImmediate(manager);
    ASSERT_FALSE(JsManager::Ins);
    EXPECT_NO_THROW(GlobalEvent::ResidentTemplateLoaded->Trigger());
    EXPECT_EQ(envInits, 0);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("no JsManager"));
}

TEST_F(BootTest, AFailingCreationReachesTheCodeThatFiredTheEvent) {
    Module("Bundle.js", "throw new Error('broken bundle');");
    Platform::StartupHooks::Run(Platform::StartupPhase::FirstSceneReady);
    // The script error passes through Trigger to its caller. It is not logged and swallowed, as
    // the world does with an exception from a component's update hook.
    EXPECT_THROW(GlobalEvent::ResidentTemplateLoaded->Trigger(), Platform::Js::ScriptError);
}

}  // namespace
}  // namespace ScriptHostTest
