/*
 * Runs bundles written as a game would write them, so calls cross between script and C++ through
 * the registered wrappers. Each test stores a Bundle.js, lets CreateJSEnv execute it, and then
 * checks the recorded strings, the C++ side of the callbacks or the error that came out. The
 * wrapper types must be registered before a bundle asks for require('native').
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/js/script_error.h"
#include "platform/reflect/process_registry.h"
#include "reflect/script_host/register.h"
#include "script_host/tool/js_tool.h"
#include "tests/script_host/script_host_test.h"

// Bundles that reach the script host through the generated wrappers, as the game's bundle does.
namespace ScriptHostTest {
namespace {

using Platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class BundleTest : public ScriptHostTest {
  protected:
    void SetUp() override {
        // This runs before every test, so when tests share a process the same types are registered
        // again and that has to be accepted.
        Platform::Reflect::Generated::script_host::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        ScriptHostTest::SetUp();
    }
};

TEST_F(BundleTest, TheBundleSetsTheFrameCallbacksAndTheCallbackTable) {
    // The script fills callback slots on two native objects and leaves GetBuffAttr unset on
    // purpose. The frame counter goes up before the throw, so the frame after the failing one
    // reports itself as 3.
    Module("Bundle.js", R"(
        const native = require('native');
        const manager = native.JsManager.Ins;
        const tool = native.Quorvel.JsTool.ins;
        let frames = 0;
        tool.GetFinalBulletAttr = (eid, bid, attr) => eid * 10 + bid + (attr === 'atk' ? 0.5 : 0);
        tool.GetEmitterBulletModel = (eid) => (eid === 1 ? 'arrow' : null);
        manager.JsOnInitDone = () => record('init done ' + (native.JsManager.Ins === manager));
        manager.JsOnUpdate = (dt) => {
            frames += 1;
            if (frames === 2) throw new Error('frame two');
            record(`update ${frames}`);
        };
    )");
    manager->CreateJSEnv();
    // The init callback is assigned while the bundle runs and called before CreateJSEnv returns.
    // Its "true" shows that reading Ins twice gives the same script object.
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "init done true"));

    Quorvel::JsTool* tool = Quorvel::JsTool::ins();
    ASSERT_NE(tool, nullptr);
    // The script computes 7 * 10 + 3 and adds 0.5 because the attribute is 'atk', giving 73.5.
    EXPECT_FLOAT_EQ(tool->GetFinalBulletAttr(7, 3, "atk"), 73.5f);
    EXPECT_EQ(tool->GetEmitterBulletModel(1), std::optional<std::string>("arrow"));
    // A script null arrives in C++ as an empty optional, not as an empty string.
    EXPECT_EQ(tool->GetEmitterBulletModel(2), std::nullopt);
    EXPECT_FLOAT_EQ(tool->GetBuffAttr(1, "damage"), 0.0f);  // not assigned: the default

    for (int frame = 0; frame < 3; ++frame) {
        world.Tick(0.1f);
    }
    // The failing frame is logged and the next one runs.
    EXPECT_THAT(records, ElementsAre("JsEnvInit", "init done true", "update 1", "update 3"));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("frame two"));
}

TEST_F(BundleTest, ScriptsAddAndFindScriptComponentsOnSceneObjects) {
    // The single lookup finds the component added last, and the list runs from last to first, so
    // the first one added sits at index 1.
    Module("Bundle.js", R"(
        const native = require('native');
        const entity = native.JsManager.Ins.entity;
        const first = entity.AddJsComponent('enemy/first');
        const second = entity.AddJsComponent('enemy/second');
        const found = entity.GetJsComponent((o) => o.name.startsWith('enemy/'));
        const all = entity.GetJsComponents((o) => o.name.startsWith('enemy/'));
        record(`${found === second} ${all.length} ${all[1] === first}`);
    )");
    manager->CreateJSEnv();
    EXPECT_THAT(records,
                ElementsAre("JsEnvInit", "enemy/first awake", "enemy/second awake", "true 2 true"));
}

TEST_F(BundleTest, ModulesComeOnlyFromTheListAndBrokenOnesNameTheirFileAndLine) {
    Module("Bundle.js", R"(
        record(JSON.stringify(require('unlisted')));
        try {
            require('../../outside');
        } catch (error) {
            record(error.message);
        }
        require('broken');
    )");
    // The stray semicolon is on the second line of the source, which is the line the error has to
    // name.
    Module("broken.js", "const fine = 1;\nlet x = ;\n");
    // A try block instead of EXPECT_THROW, because the location and texts of the error are checked
    // as well.
    try {
        manager->CreateJSEnv();
        ADD_FAILURE() << "the syntax error was swallowed";
    } catch (const Platform::Js::ScriptError& error) {
        EXPECT_THAT(error.message(), HasSubstr("SyntaxError"));
        EXPECT_EQ(error.location().fileName, "broken.js");
        EXPECT_EQ(error.location().line, 2u);
        EXPECT_THAT(error.what(), HasSubstr("(broken.js:2:"));
    }
    // Stops the test if an entry is missing, since the lines below index into the list. Entry 0 is
    // the environment's own "JsEnvInit", and entry 1 shows that an unlisted module loads as an
    // empty object instead of failing.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], "{}");
    EXPECT_THAT(records[2], HasSubstr("cannot resolve module '../../outside'"));
}

}  // namespace
}  // namespace ScriptHostTest
