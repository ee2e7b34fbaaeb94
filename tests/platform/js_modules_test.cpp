/*
 * Checks how scripts load modules through require: turning a name into a path, listing the
 * candidate files, evaluating a file once and reporting errors with usable positions. The tests
 * put file texts into the in-memory files object, evaluate scripts that require them, and then
 * look at the results or at the lists of paths the loader was asked for and read. The last tests
 * cover the built-in modules, which also come through the loader, and the handling of invalid
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/js/modules.h"
#include "support/js_test_env.h"

namespace Platform::Js {
namespace {

using TestSupport::JsTest;
using TestSupport::MemoryLoader;

TEST(ModuleNamesTest, ResolveAgainstTheRequiringModuleOrTheRoot) {
    struct Case {
        const char* from;
        const char* name;
        std::optional<std::string> resolved;
    };
    // Names starting with a dot are resolved from the folder of the requiring file, others from
    // the root. For "lib/deep/a.js" and "./../x/./y" the walk starts in lib/deep, goes up to lib
    // and then down to lib/x/y. Climbing above the root, or an empty name, gives no result.
    const Case cases[] = {
        {"lib/a.js", "./b", "lib/b"},
        {"lib/a.js", "../c.js", "c.js"},
        {"lib/deep/a.js", "./../x/./y", "lib/x/y"},
        {"lib/a.js", "other", "other"},
        {"", "ui/panel", "ui/panel"},
        {"", "/ui/panel", "ui/panel"},
        {"a.js", "../escape", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveModuleName(c.from, c.name), c.resolved) << c.from << " " << c.name;
    }
    using Paths = std::vector<std::string>;
    // A name without an extension is tried as a script, as JSON and as a folder with an index
    // file, in this order. A name that already ends in .json stands for itself, and names under
    // jsbuiltin get the .mjs extension only.
    EXPECT_EQ(ModuleCandidates("ui/panel"),
              (Paths{"ui/panel.js", "ui/panel.json", "ui/panel/index.js"}));
    EXPECT_EQ(ModuleCandidates("data.json"), Paths{"data.json"});
    EXPECT_EQ(ModuleCandidates("jsbuiltin/console"), Paths{"jsbuiltin/console.mjs"});
}

using ModulesTest = JsTest;

TEST_F(ModulesTest, RelativeRequiresResolveAndEachModuleIsEvaluatedOnce) {
    // The same module is required once by relative path without extension and once by full path
    // from the root. Both must lead to one cache entry, which exports.same and the loads counter
    // confirm.
    files->texts["main.js"] = R"(
        const a = require('./lib/a');
        exports.same = a === require('lib/a.js');
        exports.value = a.value;
        exports.thisIsExports = this === exports;
        exports.where = __filename + '|' + __dirname;
    )";
    files->texts["lib/a.js"] = R"(
        globalThis.loads = (globalThis.loads || 0) + 1;
        exports.value = require('./b').name + require('../data.json').suffix;
    )";
    files->texts["lib/b.js"] = "module.exports = {name: 'b'};";
    files->texts["data.json"] = R"({"suffix": "!"})";
    Eval("globalThis.main = require('main')");
    Collect();
    EXPECT_EQ(Eval("main.same"), Value(true));
    // The "b" comes from the sibling lib/b.js and the "!" from data.json one folder up, so both
    // requires were resolved from lib and not from the root.
    EXPECT_EQ(Eval("main.value"), Value("b!"));
    EXPECT_EQ(Eval("main.thisIsExports"), Value(true));
    // A module in the root has an empty __dirname, so nothing follows the bar.
    EXPECT_EQ(Eval("main.where"), Value("main.js|"));
    EXPECT_EQ(Eval("loads"), Value(1));
    EXPECT_EQ(Eval("require('main') === main"), Value(true));
}

TEST_F(ModulesTest, ModuleExportsReplacesWhatExportsHeld) {
    // Both writes to exports go to the original object, which is no longer what require returns
    // once module.exports has been assigned. It makes no difference that one of them comes after
    // the assignment.
    files->texts["replaced.js"] = R"(
        exports.lost = true;
        module.exports = function greet(name) { return 'hi ' + name; };
        exports.alsoLost = true;
    )";
    files->texts["cycle_a.js"] = "exports.early = 1; require('./cycle_b'); exports.late = 2;";
    files->texts["cycle_b.js"] = "exports.sawEarly = require('./cycle_a').early;";
    EXPECT_EQ(Eval("require('replaced')('bo')"), Value("hi bo"));
    EXPECT_EQ(
        Eval("require('replaced').lost === undefined && !('alsoLost' in require('replaced'))"),
        Value(true));
    // A module required while it is still being evaluated gives its exports so far.
    EXPECT_EQ(Eval("require('cycle_a').late + require('cycle_b').sawEarly"), Value(3));
}

TEST_F(ModulesTest, ASyntaxErrorNamesTheFileAndLineAndTheModuleIsNotCached) {
    files->texts["bad.js"] = "const fine = 1;\nconst broken = ;\n";
    // Errors must show this path, which the loader reports, and not the module name under which
    // the file was found.
    files->debugPaths["bad.js"] = "scripts/bad.js";
    // The second round must fail in the same way. If the failed module stayed in the cache, the
    // second require would return without an error and the file would be read only once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Eval("require('bad')");
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_TRUE(error.message().starts_with("SyntaxError:")) << error.message();
            EXPECT_EQ(error.location().fileName, "scripts/bad.js");
            EXPECT_EQ(error.location().line, 2u);
            EXPECT_NE(std::string(error.what()).find("(scripts/bad.js:2:"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(std::count(files->read.begin(), files->read.end(), "bad.js"), 2);
}

TEST_F(ModulesTest, StackTracesShowTheLoadersDebugPath) {
    files->texts["thrower.js"] = "exports.run = function run() {\n    throw new Error('deep');\n};";
    files->debugPaths["thrower.js"] = "bundle/thrower.js";
    ScriptFunction run = EvalFunction("require('thrower').run");
    // The function's source position has to survive a collection, because the stack is made only
    // when run is called below.
    Collect();
    try {
        run.Call();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.message(), "Error: deep");
        EXPECT_TRUE(error.stack().starts_with("run@bundle/thrower.js:2:")) << error.stack();
    }
}

TEST_F(ModulesTest, TheFirstCandidateIsServedWhenTheLoaderAnswersTrueForEverything) {
    files->everythingExists = true;
    // Starting the environment has already asked the loader for files, so the list is cleared to
    // leave only what this require asks.
    files->asked.clear();
    EXPECT_EQ(Eval("JSON.stringify(require('nowhere/missing'))"), Value("{}"));
    // The search stops at the first yes: neither the .json nor the index.js candidate is asked
    // for.
    EXPECT_EQ(files->asked, std::vector<std::string>{"nowhere/missing.js"});
    EXPECT_EQ(files->read.back(), "nowhere/missing.js");
}

TEST_F(ModulesTest, ANameNobodyServesThrowsACatchableError) {
    EXPECT_EQ(Eval("try { require('missing'); 'no' } catch (e) { e.message }"),
              Value("cannot find module 'missing' (tried missing.js, missing.json, "
                    "missing/index.js)"));
    // This name fails while it is being resolved, before there are candidates to try, so the
    // message differs from the one above. Code run by Eval counts as standing in the root.
    EXPECT_EQ(Eval("try { require('../up'); 'no' } catch (e) { e.message }"),
              Value("cannot resolve module '../up' from 'the root'"));
}

TEST(BuiltinModulesTest, AreServedThroughTheLoaderUnderJsbuiltin) {
    // The lookup takes the bare module name. The same name with an extension is not found, even
    // with the .mjs under which the loader is asked to read it.
    EXPECT_TRUE(BuiltinModuleText("jsbuiltin/console"));
    EXPECT_TRUE(BuiltinModuleText("jsbuiltin/timers"));
    EXPECT_FALSE(BuiltinModuleText("jsbuiltin/console.js"));
    EXPECT_FALSE(BuiltinModuleText("jsbuiltin/console.mjs"));

    auto files = std::make_shared<TestSupport::ScriptFiles>();
    {
        Env env(std::make_unique<MemoryLoader>(files));
        EXPECT_EQ(env.Eval("typeof console.log + typeof clearInterval", "main.js"),
                  Value("functionfunction"));
    }
    // Merely starting an environment reads these modules, in this order, with init first.
    EXPECT_EQ(files->read, (std::vector<std::string>{"jsbuiltin/init.mjs", "jsbuiltin/console.mjs",
                                                     "jsbuiltin/timers.mjs"}));

    // A loader that does not serve them leaves an environment that cannot start.
    class NoBuiltins : public MemoryLoader {
      public:
        using MemoryLoader::MemoryLoader;
        // Claims that every path exists, so the built-in modules are found but their real text
        // never arrives. Starting must then fail with an error that names the init module.
        bool FileExists(const std::string&) override { return true; }
        std::string ReadFile(const std::string&, std::string& debugPath) override {
            debugPath.clear();
            return "";
        }
    };
    try {
        Env env(std::make_unique<NoBuiltins>(files));
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("jsbuiltin/init.mjs"), std::string::npos);
    }
}

TEST_F(ModulesTest, ModuleTextIsUtf8AndInvalidUtf8IsRefusedNamingTheModule) {
    files->texts["accents.js"] = "module.exports = {e: '\xC3\xA9', snow: '\xE2\x98\x83'};";
    Eval("globalThis.accents = require('accents')");
    // The two bytes C3 A9 must become a single character. Reading the text as one character per
    // byte would give a length of 2.
    EXPECT_EQ(Eval("accents.e.length"), Value(1));
    EXPECT_EQ(Eval("accents.e.charCodeAt(0)"), Value(0xE9));
    EXPECT_EQ(Eval("accents.e + accents.snow"), Value("\xC3\xA9\xE2\x98\x83"));
    EXPECT_EQ(Eval("'\xF0\x9F\x98\x80'.length"), Value(2));  // a surrogate pair

    files->texts["broken.js"] = "module.exports = '\xFF\xFE';";
    try {
        Eval("require('broken')");
        ADD_FAILURE() << "invalid UTF-8 was accepted";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.js"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("UTF-8"), std::string::npos) << error.what();
    }
    // One case for each way of being malformed: an overlong form, an encoded surrogate, a code
    // point above U+10FFFF and a sequence cut short. Here the text goes straight to Eval, so the
    // check is not limited to module files.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x98"}) {
        EXPECT_THROW(Eval(std::string("'") + bad + "'"), ScriptError) << bad;
    }
}

}  // namespace
}  // namespace Platform::Js
