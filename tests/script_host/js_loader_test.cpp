/*
 * Tests the module loader first on its own, over a settings object filled by hand, and then end to
 * end, from a JSON settings document through the asset loader to a bundle that runs. In the first
 * part a read returns the module text and writes the debug path through its second argument, while
 * a log capture shows which misses are reported. The module list is the source and the lookup is a
 * copy built from it by OnAfterLoad, so that call has to follow the last change of the list. The
 * document test uses its own registry, world and content folder instead of the fixture.
 */
#include "script_host/env/js_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/js/builtin_modules.h"
#include "platform/serialize/registry_document_reader.h"
#include "reflect/script_host/register.h"
#include "support/temp_content.h"
#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lists "Bundle.js" twice with different texts, to show which duplicate is served, and
// "ui/gone.js" without an asset, to show that a listed name can still have no text.
class JsLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first element spells out std::pair because the element type of the list is deduced
        // from it; the bare braces after it convert to that type.
        for (auto [name, text] :
             {std::pair{"Bundle.js", "first"}, {"Bundle.js", "second"}, {"ui/panel.js", "panel"}}) {
            assets.push_back(std::make_unique<Platform::TextAsset>(name, text));
            settings.jsList.push_back({name, assets.back().get()});
        }
        settings.jsList.push_back({"ui/gone.js", nullptr});
        // Builds the lookup from the finished list, as happens after a load.
        settings.OnAfterLoad();
    }

    Platform::LogCapture log;
    // Owns the assets whose bare addresses go into the list. Each one is a heap object of its own,
    // so the addresses hold when the vector grows, and it is declared before settings so that it
    // is destroyed after them.
    std::vector<std::unique_ptr<Platform::TextAsset>> assets;
    JsSettings settings;
    // Gets the address of settings that are still empty; SetUp fills the same object afterwards
    // and the reads see the entries.
    JsLoader loader{&settings};
};

// Cutting ".mjs" turns "jsbuiltin/console.mjs" into the built-in name "jsbuiltin/console". A ".js"
// ending stays, so "jsbuiltin/console.js" matches no built-in, and the error is that path followed
// by "js" and the message, which gives "console.jsjs".
TEST_F(JsLoaderTest, ServesBuiltInsByTheirCutPathAndModulesOnlyFromTheList) {
    struct Case {
        std::string path;
        std::string debugPath;
        std::string text;
        // The exact error lines expected. Empty for a path without text means that the miss is
        // silent, as for the paths here outside "jsbuiltin/".
        std::vector<std::string> errors;
    };
    // Takes the expected text from the built-in module itself, so the case holds whatever that
    // module contains.
    const std::string console(*Platform::Js::BuiltinModuleText("jsbuiltin/console"));
    const std::vector<Case> cases = {
        {"jsbuiltin/console.mjs", "jsbuiltin/console", console, {}},
        {"jsbuiltin/console.js", "jsbuiltin/console.js", "", {"jsbuiltin/console.jsjs 文件不存在"}},
        {"jsbuiltin/nothing.mjs", "jsbuiltin/nothing", "", {"jsbuiltin/nothingjs 文件不存在"}},
        {"Bundle.js", "Bundle.js", "first", {}},  // the first entry of a name wins
        {"ui/panel.js", "ui/panel.js", "panel", {}},
        {"ui/missing.js", "ui/missing.js", "", {}},
        {"ui/gone.js", "ui/gone.js", "", {}},
        {"../outside/Bundle.js", "../outside/Bundle.js", "", {}},
    };
    for (const Case& c : cases) {
        // One capture serves the whole test, so the errors of the previous case would otherwise
        // count for this one.
        log.Clear();
        // A marker that no case expects, so a read that leaves the debug path unwritten is
        // noticed.
        std::string debugPath = "unset";
        // True for the missing paths as well: a miss shows in the empty text that ReadFile
        // returns, not here.
        EXPECT_TRUE(loader.FileExists(c.path)) << c.path;
        EXPECT_EQ(loader.ReadFile(c.path, debugPath), c.text) << c.path;
        EXPECT_EQ(debugPath, c.debugPath) << c.path;
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.path;
        EXPECT_THAT(log.Texts(LogLevel::Info), IsEmpty()) << c.path;
    }
    loader.Close();  // nothing to release; the loader keeps serving
    std::string debugPath;
    EXPECT_EQ(loader.ReadFile("ui/panel.js", debugPath), "panel");
}

// A loader accepts null settings: the read still writes the debug path and returns empty text, but
// here the miss is logged as an error, unlike a name that is missing from an existing list.
TEST_F(JsLoaderTest, WithoutSettingsModulesAreEmptyAndTheMissingListIsReported) {
    JsLoader bare{nullptr};
    std::string debugPath;
    EXPECT_EQ(bare.ReadFile("Bundle.js", debugPath), "");
    EXPECT_EQ(debugPath, "Bundle.js");
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], ::testing::HasSubstr("no JsSettings"));
}

// A settings document read through the registry: its module list, defaults and lookup copy.
TEST(JsSettingsDocumentTest, LoadsFromJsonWithItsLookupRebuiltAndFeedsTheBundle) {
    TestSupport::TempContent content;
    content.Write("scripts/Bundle.js", "record('first bundle');");
    content.Write("scripts/Other.js", "record('second bundle');");
    // Each "$asset" value is an id of the catalog below, not a file path. Both entries share one
    // name, so the list keeps 2 of them while the lookup holds 1.
    content.Write("settings/js.json", R"({"type": "JsSettings", "fields": {
        "jsList": [{"name": "Bundle.js", "asset": {"$asset": "BundleText"}},
                   {"name": "Bundle.js", "asset": {"$asset": "OtherText"}}],
        "port": 9300}})");
    content.WriteCatalog({{"Scripts", "settings", "settings/js.json"},
                          {"BundleText", "text", "scripts/Bundle.js"},
                          {"OtherText", "text", "scripts/Other.js"}});
    Platform::Reflect::Registry registry;
    // The document names its type as "JsSettings", so the type has to be registered before the
    // reader meets it.
    Platform::Reflect::Generated::script_host::RegisterGeneratedTypes(registry);
    Platform::World world;
    auto& assetLoader = world.GetSystem<Platform::AssetLoader>();
    assetLoader.SetDocumentReader(
        std::make_unique<Platform::Serialize::RegistryDocumentReader>(registry));
    assetLoader.Initialize(Platform::ContentFolder(content.content()));
    Platform::AssetHandle<JsSettings> handle = assetLoader.LoadAsset<JsSettings>("Scripts");
    // Loading finishes over world ticks. The limit of 10 makes a load that never completes fail at
    // the next assertion instead of hanging the test.
    for (int frame = 0; frame < 10 && !handle.isDone(); ++frame) {
        world.Tick(0.1f);
    }
    ASSERT_NE(handle.result(), nullptr);
    JsSettings& settings = *handle.result();
    EXPECT_EQ(settings.jsList.size(), 2u);
    EXPECT_EQ(settings.jsDic.size(), 1u);
    ASSERT_NE(settings.GetJsAsset("Bundle.js"), nullptr);
    EXPECT_EQ(settings.GetJsAsset("Bundle.js")->text(), "record('first bundle');");
    EXPECT_EQ(settings.GetJsAsset("Other.js"), nullptr);
    // This value and waitForDebugger are absent from the document, so they show the defaults; the
    // port comes from the JSON.
    EXPECT_TRUE(settings.openDebugger);
    EXPECT_EQ(settings.port, 9300);
    EXPECT_FALSE(settings.waitForDebugger);

    std::vector<std::string> records;
    // Puts `record` into the new environment while it is being announced, which is before the
    // bundle that calls it runs. It is kept in a variable because the same function is needed to
    // remove the listener.
    Platform::Function<void(Platform::Value)> addRecord = [&](Platform::Value announced) {
        Platform::Js::Env* env = Platform::Js::EnvFromValue(announced);
        env->Global().Set("record", env->NewFunction<void(std::string)>(
                                           "record", [&](std::string t) { records.push_back(t); })
                                        .ToValue());
    };
    Common::Event::GlobalEvent::JsEnvInit->AddListener(addRecord);
    auto* manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
        [&](JsManager& m) { m.JsSettings = handle.resultRef(); });
    manager->CreateJSEnv();
    // The event is shared by the process, so a listener left behind would refer to this test's
    // locals.
    Common::Event::GlobalEvent::JsEnvInit->RemoveListener(addRecord);
    EXPECT_THAT(records, ElementsAre("first bundle"));
}

}  // namespace
}  // namespace ScriptHostTest
