/*
 * Tests the life of the script environment that JsManager owns: creation, frame callbacks,
 * quitting, disposal and replacement, including failures in each. Creation disposes the old
 * environment, raises JsEnvInit, runs the bundle and then calls JsOnInitDone. The fixture's
 * listener installs `record` during the announcement, so native and script callbacks append to one
 * list whose order the tests compare. When a script asks for a new environment, the old one goes
 * at once and the new one waits for the next frame, because the calling context is still running.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/js/script_error.h"
#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::LogLevel;
using Platform::Js::Env;
using Platform::Js::ScriptError;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using JsManagerTest = ScriptHostTest;

TEST_F(JsManagerTest, CreationDisposesAnnouncesRunsTheBundleAsChunkThenReportsDone) {
    Module("Bundle.js", "record('bundle from chunk: ' + new Error().stack.includes('@chunk:1'));");
    manager->JsOnInitDone = Recorder("init done");
    EXPECT_EQ(JsManager::Ins.get(), manager);

    manager->CreateJSEnv();
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "bundle from chunk: true", "init done"));
    ASSERT_NE(manager->JsEnv(), nullptr);
    // Kept as a number, since the environment behind the pointer is gone after the second creation
    // and a new one could have the same address.
    uint64_t first = manager->JsEnv()->generation();
    // Held past the life of its environment to show that such a callback throws when it is called,
    // rather than running.
    Platform::Function<int()> fromFirst = Script<int()>("() => 1");

    // As the bundle would: its dispose callback runs once, before the second creation.
    manager->JsOnDispose = Recorder("dispose");
    records.clear();
    manager->CreateJSEnv();
    EXPECT_THAT(records,
                ElementsAre("dispose", "JsEnvInit", "bundle from chunk: true", "init done"));
    EXPECT_EQ(envInits, 2);
    EXPECT_GT(manager->JsEnv()->generation(), first);
    EXPECT_THROW(fromFirst(), ScriptError);  // the first environment is gone
}

// The announcement comes before the bundle, so "JsEnvInit" is recorded although the bundle throws.
// The exception leaves CreateJSEnv and JsOnInitDone is not reached.
TEST_F(JsManagerTest, AFailingBundlePropagatesAndSkipsInitDone) {
    Module("Bundle.js", "throw new Error('bad bundle');");
    manager->JsOnInitDone = Recorder("init done");
    try {
        manager->CreateJSEnv();
        ADD_FAILURE() << "the bundle's failure was swallowed";
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.message(), HasSubstr("bad bundle"));
    }
    EXPECT_THAT(records, ElementsAre("JsEnvInit"));
}

// With a time scale of 0.5, a frame of 0.125 s becomes 0.0625 s, which holds two fixed steps of
// 0.03125 s. Hence two "fixed" records and one each of "update" and "late". These values are exact
// in binary, so they can be compared as text.
TEST_F(JsManagerTest, FramesTickTheEnvironmentBeforeTheUpdateCallbackWithScaledTime) {
    auto record = [this](const char* what) {
        return [this, what](float dt) { records.push_back(fmt::format("{} {}", what, dt)); };
    };
    manager->JsOnUpdate = record("update");
    manager->JsOnLateUpdate = record("late");
    manager->JsOnFixedUpdate = record("fixed");
    world.time().setTimeScale(0.5f);
    world.time().setFixedDeltaTime(0.03125f);
    world.Tick(0.125f);  // no environment: the callbacks are still forwarded
    EXPECT_THAT(records,
                ElementsAre("fixed 0.03125", "fixed 0.03125", "update 0.0625", "late 0.0625"));

    // A timer of 0 ms is due at the first tick of the environment, so its place in the records
    // shows that this tick falls after the fixed steps and before JsOnUpdate.
    Module("Bundle.js", "setTimeout(() => record('timer'), 0);");
    manager->CreateJSEnv();
    records.clear();
    world.Tick(0.125f);
    EXPECT_THAT(records, ElementsAre("fixed 0.03125", "fixed 0.03125", "timer", "update 0.0625",
                                     "late 0.0625"));
    // 0.0625 s is 62.5 ms. The earlier frame is not included, because the environment did not
    // exist yet.
    EXPECT_DOUBLE_EQ(manager->JsEnv()->nowMilliseconds(), 62.5);  // the scaled frame time
}

// Without an environment, quitting skips JsOnApplicationQuit but still calls JsOnDispose. The same
// dispose callback fires again at the second quit, so disposing does not clear it.
TEST_F(JsManagerTest, QuittingCallsTheQuitCallbackOnlyWithAnEnvironmentThenDisposes) {
    Module("Bundle.js", "");
    manager->JsOnApplicationQuit = Recorder("quit");
    manager->JsOnDispose = Recorder("dispose");
    world.Tick(0.1f);  // the application messages reach started components
    world.SendAppQuit();
    EXPECT_THAT(records, ElementsAre("dispose"));

    manager->CreateJSEnv();
    // Drops what the creation recorded, so that just the quit sequence is compared.
    records.clear();
    world.SendAppQuit();
    EXPECT_THAT(records, ElementsAre("quit", "dispose"));
    EXPECT_EQ(manager->JsEnv(), nullptr);
}

// An exception from JsOnDispose does not leave Dispose. It becomes one Info line with the message
// and the script stack, and the environment is released afterwards.
TEST_F(JsManagerTest, AFailingDisposeCallbackIsLoggedAsInfoAndTheEnvironmentGoesAllTheSame) {
    manager->JsOnDispose = Recorder("dispose without environment");
    manager->Dispose();
    EXPECT_THAT(records, ElementsAre("dispose without environment"));

    Module("Bundle.js", "");
    // Takes the recorder away; a script callback can replace it only after the creation, because
    // it has to come from the new environment.
    manager->JsOnDispose = nullptr;
    manager->CreateJSEnv();
    Platform::Function<int()> fromFirst = Script<int()>("() => 1");
    manager->JsOnDispose = Script<void()>("() => { throw new Error('cannot let go'); }");
    log.Clear();

    EXPECT_NO_THROW(manager->Dispose());
    // Counts lines of every level, so the failure must not be reported a second time as an error.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_THAT(log.lines()[0].text, HasSubstr("js exception : Error: cannot let go\n "));
    EXPECT_THAT(log.lines()[0].text, HasSubstr("test.js:1"));  // the script's stack
    EXPECT_EQ(manager->JsEnv(), nullptr);
    EXPECT_THROW(fromFirst(), ScriptError);  // that environment is gone

    // Nothing blocks the next one; the dead bundle's callback is skipped, not called.
    EXPECT_NO_THROW(manager->CreateJSEnv());
    ASSERT_NE(manager->JsEnv(), nullptr);
    EXPECT_EQ(envInits, 2);
}

// A failing quit callback is logged as an error that names the callback, whereas a failing dispose
// callback gives an Info line. Disposal follows in both cases.
TEST_F(JsManagerTest, AFailingQuitCallbackIsLoggedAndTheEnvironmentIsDisposedAllTheSame) {
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    world.Tick(0.1f);  // the application messages reach started components
    manager->JsOnApplicationQuit = Script<void()>("() => { throw new Error('no goodbye'); }");
    manager->JsOnDispose = Recorder("dispose");
    world.SendAppQuit();
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "dispose"));
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("JsOnApplicationQuit"), HasSubstr("no goodbye"))));
    EXPECT_EQ(manager->JsEnv(), nullptr);
    // No environment is left occupying this thread, so another could be made.
    EXPECT_TRUE(Env::CanCreateOnThisThread());
}

// Both calls come from inside the running script. dispose() takes the environment away from the
// manager, create() leaves a request, and the script still runs to its last statement.
TEST_F(JsManagerTest, AScriptDisposingThenCreatingInOneCallGetsTheNewEnvironmentNextFrame) {
    Module("Bundle.js", "record('bundle');");
    manager->CreateJSEnv();
    Native<void()>("dispose", [this] { manager->Dispose(); });
    Native<void()>("create", [this] { manager->CreateJSEnv(); });
    records.clear();
    EXPECT_NO_THROW(Eval("dispose(); create(); record('returned')"));
    // No "JsEnvInit" yet: the creation is waiting, not done.
    EXPECT_THAT(records, ElementsAre("returned"));
    EXPECT_EQ(manager->JsEnv(), nullptr);

    world.Tick(0.1f);
    EXPECT_THAT(records, ElementsAre("returned", "JsEnvInit", "bundle"));
    ASSERT_NE(manager->JsEnv(), nullptr);
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

TEST_F(JsManagerTest, ListenersOfADisposedEnvironmentAreDroppedAndAFailingOneLeavesNoEnvironment) {
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    // Counted while the fixture's listener is registered, so returning to this number means that
    // the script listener went and the fixture's stayed.
    size_t before = Common::Event::GlobalEvent::JsEnvInit->action.count();
    // As a bundle would, through the event's wrapper.
    Common::Event::GlobalEvent::JsEnvInit->AddListener(
        Script<void(Platform::Value)>("(env) => record('old listener')"));
    manager->CreateJSEnv();  // the first bundle's listener is of a dead environment now
    EXPECT_EQ(envInits, 2);
    EXPECT_EQ(Common::Event::GlobalEvent::JsEnvInit->action.count(), before);
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());

    // A native listener belongs to no environment, so replacing the environment does not drop it;
    // it has to be removed by hand before a creation can succeed again.
    Platform::Function<void(Platform::Value)> failing = [](Platform::Value) {
        throw std::runtime_error("listener failed");
    };
    Common::Event::GlobalEvent::JsEnvInit->AddListener(failing);
    // The listener's exception passes through CreateJSEnv, and the environment being announced is
    // torn down on the way out.
    EXPECT_THROW(manager->CreateJSEnv(), std::runtime_error);
    Common::Event::GlobalEvent::JsEnvInit->RemoveListener(failing);
    EXPECT_EQ(manager->JsEnv(), nullptr);  // not half made
    EXPECT_TRUE(Env::CanCreateOnThisThread());
    EXPECT_NO_THROW(manager->CreateJSEnv());
    EXPECT_NE(manager->JsEnv(), nullptr);
}

// The timer fires in the environment's tick, so recreate() disposes the environment before
// JsOnUpdate and JsOnLateUpdate are due. Both belong to the dead environment and are skipped
// without an error.
TEST_F(JsManagerTest, CallbacksOfADisposedEnvironmentAreNotCalledInTheSameFrame) {
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    Native<void()>("recreate", [this] { manager->CreateJSEnv(); });
    // The bundle's frame callbacks: the timer recreates during the tick, before JsOnUpdate.
    Eval("setTimeout(() => recreate(), 0)");
    manager->JsOnUpdate = Script<void(float)>("(dt) => record('old update')");
    manager->JsOnLateUpdate = Script<void(float)>("(dt) => record('old late')");
    records.clear();
    world.Tick(0.1f);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
    // The waiting creation happens in this frame. The old callbacks are still assigned and still
    // skipped, so the announcement is the one record.
    world.Tick(0.1f);
    EXPECT_THAT(records, ElementsAre("JsEnvInit"));
}

// A script replacing its own environment: the old one goes at once, the new one comes at the
// start of the manager's next frame step, since the old context lives until the script returns.
TEST_F(JsManagerTest, AScriptRecreatingItsEnvironmentGetsTheNewOneAtTheNextFrameStep) {
    Module("Bundle.js", "record('bundle'); setTimeout(() => record('timer'), 0);");
    manager->CreateJSEnv();
    Native<void()>("recreate", [this] { manager->CreateJSEnv(); });
    manager->JsOnUpdate =
        Script<void(float)>("(dt) => { recreate(); record('recreate returned'); }");
    manager->JsOnDispose = Recorder("dispose");
    manager->JsOnInitDone = Recorder("init done");
    world.Tick(0.1f);  // runs the first bundle's timer, then the update that recreates
    EXPECT_THAT(records,
                ElementsAre("JsEnvInit", "bundle", "timer", "dispose", "recreate returned"));
    EXPECT_EQ(manager->JsEnv(), nullptr);
    EXPECT_TRUE(Env::CanCreateOnThisThread());

    records.clear();
    // The script callback belonged to the disposed environment and would be skipped, so a native
    // one marks where the update comes.
    manager->JsOnUpdate = [this](float) { records.push_back("update"); };
    world.Tick(0.1f);
    // The waiting creation runs first, so the new bundle's timer and the update still fall into
    // the same frame. "dispose" is missing although its callback is still set: it ran when
    // recreate() was called.
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "bundle", "init done", "timer", "update"));
    ASSERT_NE(manager->JsEnv(), nullptr);
    EXPECT_EQ(envInits, 2);
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

// recreate() has already removed the environment, so this Dispose has just the waiting request to
// withdraw. The next frame then creates nothing and envInits stays at 1.
TEST_F(JsManagerTest, ADisposeBeforeTheNextFrameCancelsAWaitingCreation) {
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    Native<void()>("recreate", [this] { manager->CreateJSEnv(); });
    Eval("recreate()");
    manager->Dispose();
    world.Tick(0.1f);
    EXPECT_EQ(manager->JsEnv(), nullptr);
    EXPECT_EQ(envInits, 1);
}

}  // namespace
}  // namespace ScriptHostTest
