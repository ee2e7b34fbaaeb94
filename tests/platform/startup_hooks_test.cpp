/*
 * Checks hooks that are added under a phase and a name and called when that phase is run. A phase
 * calls its hooks in the order they were added, and only the first time. The hooks and the phases
 * already run are static state, so the fixture resets them around each test.
 */
#include "platform/startup/startup_hooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;

class StartupHooksTest : public ::testing::Test {
  protected:
    void SetUp() override { StartupHooks::Reset(); }
    void TearDown() override { StartupHooks::Reset(); }

    void Add(StartupPhase phase, const std::string& name) {
        // The name is copied into the hook because the reference may be gone when it runs. The
        // hook also points at this fixture, so it must not be run after the test ends.
        StartupHooks::Add(phase, name, [this, name] { ran.push_back(name); });
    }

    std::vector<std::string> ran;
};

TEST_F(StartupHooksTest, EachPhaseRunsOnceInTheOrderItsHooksWereAdded) {
    Add(StartupPhase::FirstSceneReady, "bridge");
    Add(StartupPhase::ModulesLoaded, "pools");
    Add(StartupPhase::FirstSceneReady, "boot");
    StartupHooks::Run(StartupPhase::ModulesLoaded);
    // The hook "bridge" was added earlier but belongs to another phase, so it has not run.
    EXPECT_THAT(ran, ElementsAre("pools"));
    StartupHooks::Run(StartupPhase::FirstSceneReady);
    StartupHooks::Run(StartupPhase::FirstSceneReady);
    EXPECT_THAT(ran, ElementsAre("pools", "bridge", "boot"));
    EXPECT_TRUE(StartupHooks::HasRun(StartupPhase::FirstSceneReady));
}

TEST_F(StartupHooksTest, AFailingHookIsLoggedAndTheOthersRun) {
    LogCapture log;
    StartupHooks::Add(StartupPhase::ModulesLoaded, "broken",
                      [] { throw std::runtime_error("no script bundle"); });
    // Added after the throwing hook, so it runs only if the exception is caught for each hook
    // separately.
    Add(StartupPhase::ModulesLoaded, "pools");
    StartupHooks::Run(StartupPhase::ModulesLoaded);
    EXPECT_THAT(ran, ElementsAre("pools"));
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_TRUE(log.Contains("no script bundle"));
}

TEST_F(StartupHooksTest, ALateHookRunsAtOnceAndADuplicateNameIsIgnored) {
    // Running a phase that has no hooks still marks it as run, which makes the next Add call its
    // hook at once.
    StartupHooks::Run(StartupPhase::ModulesLoaded);
    Add(StartupPhase::ModulesLoaded, "late");
    EXPECT_THAT(ran, ElementsAre("late"));
    LogCapture log;
    StartupHooks::Add(StartupPhase::FirstSceneReady, "boot", [this] { ran.push_back("first"); });
    // The name "boot" is already taken in this phase, so the first hook stays and this one is
    // dropped with a log entry.
    StartupHooks::Add(StartupPhase::FirstSceneReady, "boot", [this] { ran.push_back("second"); });
    StartupHooks::Run(StartupPhase::FirstSceneReady);
    EXPECT_THAT(ran, ElementsAre("late", "first"));
    EXPECT_TRUE(log.Contains("already added"));
}

}  // namespace
}  // namespace Platform
