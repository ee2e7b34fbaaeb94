/*
 * Follows a script component through its life: binding to a module's script object, forwarding
 * engine hooks to script callbacks, and falling silent once its environment is gone. Binding can
 * happen when the component is created, or later through Init if no environment existed at that
 * time. The script modules record each callback, so a test can tell a hook that was forwarded from
 * one that was dropped. Tests call StartScripts themselves, because some need a component that is
 * older than the environment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "script_host/components/js_behaviour_extensions.h"
#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::LogLevel;
using Platform::Js::ScriptObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class JsBehaviourTest : public ScriptHostTest {
  protected:
    void StartScripts() {
        Module("Bundle.js", "");
        manager->CreateJSEnv();
        records.clear();
    }
    // A script component of module `name` on a new object.
    JsBehaviour* Add(const std::string& name, bool active = true) {
        Platform::Entity* entity = world.CreateEntity(name);
        // The active state is set before the component is attached; otherwise the component would
        // be created at once even for an inactive object.
        entity->SetActive(active);
        // The module name is set in the configure callback, so it is already there when the create
        // hook binds the component.
        return entity->AddComponent<JsBehaviour>([&](JsBehaviour& b) { b.moduleName = name; });
    }
    static std::string NameOf(const Platform::Value& object) {
        return ScriptObject::FromValue(object).Get("name").asString();
    }
};

TEST_F(JsBehaviourTest, ForwardsItsLifeCycleWhileItsManagerHasAnEnvironment) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/hero");
    EXPECT_THAT(records, ElementsAre("plain/hero awake", "plain/hero enable"));
    EXPECT_TRUE(behaviour->isAwaked);
    EXPECT_TRUE(behaviour->isJsAwaked);
    EXPECT_EQ(behaviour->jsManager.get(), manager);
    EXPECT_EQ(NameOf(behaviour->JsObject), "plain/hero");

    // The first tick is what brings "start"; awake and enable came while the component was being
    // added.
    world.Tick(0.1f);
    behaviour->setEnabled(false);
    behaviour->setEnabled(true);
    // Destroying an enabled component forwards disable first and then destroy.
    world.DestroyImmediate(&behaviour->entity());
    EXPECT_THAT(records, ElementsAre("plain/hero awake", "plain/hero enable", "plain/hero start",
                                     "plain/hero disable", "plain/hero enable",
                                     "plain/hero disable", "plain/hero destroy"));
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

TEST_F(JsBehaviourTest, DestroyClearsTheCallbacksButKeepsJsAwake) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/cleared");
    behaviour->OnDestroy();  // as the engine calls it, on a component still at hand
    EXPECT_FALSE(behaviour->JsStart);
    EXPECT_FALSE(behaviour->JsOnDestroy);
    EXPECT_FALSE(behaviour->JsOnEnable);
    EXPECT_FALSE(behaviour->JsOnDisable);
    EXPECT_TRUE(behaviour->JsObject.isNull());
    EXPECT_TRUE(behaviour->JsAwake);
}

TEST_F(JsBehaviourTest, AComponentAddedBeforeTheEnvironmentIsBoundByALaterInitWithItsName) {
    Platform::Entity* entity = world.CreateEntity("early");
    // Without an environment the component is still added, but the call returns null and the
    // requested name is not kept. That is why the later Init has to be given the name again.
    EXPECT_TRUE(AddJsComponent(*entity, "plain/early").isNull());
    JsBehaviour* behaviour = entity->GetComponent<JsBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->moduleName, "");
    // Set even though no script is bound: it tells that the engine created the component, while
    // isJsAwaked belongs to the script's own awake.
    EXPECT_TRUE(behaviour->isAwaked);

    StartScripts();
    behaviour->Init();  // no module name: nothing
    EXPECT_TRUE(behaviour->JsObject.isNull());
    behaviour->Init("plain/early");
    EXPECT_EQ(NameOf(behaviour->JsObject), "plain/early");
    EXPECT_EQ(behaviour->moduleName, "plain/early");
    behaviour->Init("plain/other");  // already bound: nothing
    EXPECT_EQ(NameOf(behaviour->JsObject), "plain/early");
    // There is no "enable" entry: the component had been enabled long before it was bound, and
    // binding does not replay that hook.
    EXPECT_THAT(records, ElementsAre("plain/early awake"));
}

TEST_F(JsBehaviourTest, AnInactiveComponentBoundEarlyGetsJsAwakeOnceWhenCreated) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/sleeper", false);
    // Binding makes the script object but holds JsAwake back, because the engine has not created
    // the component yet. Activation then runs awake once, followed by enable.
    behaviour->Init();
    EXPECT_EQ(NameOf(behaviour->JsObject), "plain/sleeper");
    EXPECT_THAT(records, IsEmpty());  // not created yet

    behaviour->entity().SetActive(true);
    EXPECT_THAT(records, ElementsAre("plain/sleeper awake", "plain/sleeper enable"));
    EXPECT_TRUE(behaviour->isJsAwaked);
}

TEST_F(JsBehaviourTest, AfterDisposeNothingIsForwardedNotEvenDestruction) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/orphan");
    manager->Dispose();
    // Cleared after Dispose, so that only what the two calls below might forward is counted.
    records.clear();
    behaviour->setEnabled(false);
    world.DestroyImmediate(&behaviour->entity());
    EXPECT_THAT(records, IsEmpty());
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

TEST_F(JsBehaviourTest, AComponentBoundByAnEarlierEnvironmentForwardsNothingUnderALaterOne) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/old");
    // The component still holds callbacks made by the first environment. The manager has an
    // environment again, so checking for one is not enough to decide whether to forward.
    manager->CreateJSEnv();  // a new environment on the same manager
    records.clear();
    behaviour->setEnabled(false);
    behaviour->setEnabled(true);
    // Init skips a component that already has a script object, even one from the earlier
    // environment.
    behaviour->Init();  // keeps its old script object: not bound again
    world.DestroyImmediate(&behaviour->entity());
    EXPECT_THAT(records, IsEmpty());
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
}

TEST_F(JsBehaviourTest, AModuleWithoutInitFunctionOrJsAwakeFailsACreatedComponent) {
    StartScripts();
    for (const char* name : {"none/ghost", "noawake/mute"}) {
        Platform::Entity* entity = world.CreateEntity(name);
        try {
            // AddJsComponent binds directly, so the exception reaches the caller. Both modules end
            // in the same error, whether the init function is missing or leaves JsAwake unset.
            AddJsComponent(*entity, name);
            ADD_FAILURE() << name << " was bound without JsAwake";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(name));
            EXPECT_THAT(e.what(), HasSubstr("did not set JsAwake"));
        }
    }
    // Created as part of the scene, the failure is the engine's to log.
    log.Clear();
    Add("noawake/quiet");
    // Here binding happens inside the create hook, so the world catches the exception and logs it
    // once instead of letting it out of Add.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("did not set JsAwake"));
}

TEST_F(JsBehaviourTest, InitFunctionsAreMadeOncePerModuleByTheGetterOfTheToolsCreation) {
    StartScripts();
    Add("plain/cached-twice");
    Add("plain/cached-twice");
    // Two components of one module cause one request, so the init function is kept after its first
    // use.
    EXPECT_EQ(ModuleInitRequests()["plain/cached-twice"], 1);

    // The getter is static and shared with other tests, so it is saved here and put back before
    // the checks.
    auto original = JsComponentsTool::GenModuleInit;
    int laterGetterCalls = 0;
    JsComponentsTool::GenModuleInit = [&](std::string) {
        ++laterGetterCalls;
        return ModuleInit();
    };
    // A module that was not requested before, so the tool cannot answer from its stored functions
    // and must call a getter. It calls the one it took when it was created, not the replacement.
    EXPECT_TRUE(JsComponentsTool::ins().GetMoudleInit("plain/after-change"));
    JsComponentsTool::GenModuleInit = original;
    EXPECT_EQ(laterGetterCalls, 0);
    EXPECT_EQ(ModuleInitRequests()["plain/after-change"], 1);
}

TEST_F(JsBehaviourTest, ACopyIsAFreshComponentWithTheSameSettings) {
    StartScripts();
    JsBehaviour* behaviour = Add("plain/original");
    // Added after the original was bound, so the copy has to take the component's current
    // settings.
    behaviour->serializations.push_back({"speed", "float"});
    Platform::Entity* copy = world.Instantiate(behaviour->entity());
    JsBehaviour* copied = copy->GetComponent<JsBehaviour>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->moduleName, "plain/original");
    EXPECT_EQ(copied->serializations.size(), 1u);
    // The script object is not shared. The copy is bound by itself, which is why awake and enable
    // are recorded a second time.
    EXPECT_NE(copied->JsObject, behaviour->JsObject);
    EXPECT_EQ(NameOf(copied->JsObject), "plain/original");
    EXPECT_THAT(records, ElementsAre("plain/original awake", "plain/original enable",
                                     "plain/original awake", "plain/original enable"));
}

}  // namespace
}  // namespace ScriptHostTest
