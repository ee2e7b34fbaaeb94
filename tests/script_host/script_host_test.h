#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/event/global_event.h"
#include "platform/assets/text_asset.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/js/call.h"
#include "platform/js/env.h"
#include "platform/js/env_value.h"
#include "script_host/components/js_behaviour.h"
#include "script_host/components/js_components_tool.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "script_host/tool/js_tool.h"

namespace ScriptHostTest {

// How often the module init getter was asked for each module name in this process.
inline std::map<std::string, int>& ModuleInitRequests() {
    static std::map<std::string, int> requests;
    return requests;
}

// The script layer's part for script components, as a bundle would provide it. Module
// "none/<x>" has no init function; every other module's init function makes a script object
// {name} with a function per hook ("awake", "start", "enable", "disable", "destroy") that
// records "<name> <hook>", and sets the component's callbacks to them, except JsAwake for a
// module "noawake/<x>".
inline ModuleInit InitOf(const std::string& name) {
    return [name](JsBehaviour& behaviour) -> Platform::Value {
        Platform::Js::Env& env = *JsManager::Ins->JsEnv();
        Platform::Js::ScriptFunction make = Platform::Js::ScriptFunction::FromValue(
            env.Eval("(name) => { const object = { name };"
                     "  for (const hook of ['awake', 'start', 'enable', 'disable', 'destroy'])"
                     "    object[hook] = () => record(name + ' ' + hook);"
                     "  return object; }",
                     "components.js"));
        Platform::Js::ScriptObject object =
            Platform::Js::ScriptObject::FromValue(make.Call<Platform::Value>(name));
        auto hook = [&](const char* key) {
            return Platform::Js::ScriptFunction::FromValue(object.Get(key)).As<void()>();
        };
        if (!name.starts_with("noawake/")) {
            behaviour.JsAwake = hook("awake");
        }
        behaviour.JsStart = hook("start");
        behaviour.JsOnEnable = hook("enable");
        behaviour.JsOnDisable = hook("disable");
        behaviour.JsOnDestroy = hook("destroy");
        return object.ToValue();
    };
}

// Sets GenModuleInit before the process's JsComponentsTool is made, which fixes its getter.
inline void InstallModuleInits() {
    static bool installed = [] {
        JsComponentsTool::GenModuleInit = [](std::string name) -> ModuleInit {
            ++ModuleInitRequests()[name];
            return name.starts_with("none/") ? ModuleInit() : InitOf(name);
        };
        JsComponentsTool::ins();
        return true;
    }();
    (void)installed;
}

// A world with a JsManager over `settings`. Every environment it creates gets a global
// `record(text)` that appends to `records`; each JsEnvInit also appends "JsEnvInit".
class ScriptHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallModuleInits();
        Common::Event::GlobalEvent::JsEnvInit->AddListener(onEnvInit);
        manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [&](JsManager& m) { m.JsSettings = &settings; });
    }
    void TearDown() override {
        Common::Event::GlobalEvent::JsEnvInit->RemoveListener(onEnvInit);
        // The callback table is one per process and keeps what a bundle assigned: the next
        // test starts from the defaults, as a process does.
        if (Quorvel::JsTool* tool = Quorvel::JsTool::ins()) {
            tool->ResetCallbacks();
        }
    }

    // Lists `text` as the module `name`.
    void Module(const std::string& name, const std::string& text) {
        assets.push_back(std::make_unique<Platform::TextAsset>(name, text));
        settings.jsList.push_back({name, assets.back().get()});
        settings.OnAfterLoad();
    }
    // The manager's environment (which must exist).
    Platform::Js::Env& env() {
        Platform::Js::Env* current = manager->JsEnv();
        EXPECT_NE(current, nullptr);
        return *current;
    }
    Platform::Value Eval(const std::string& text) { return env().Eval(text, "test.js"); }
    // The script function `text` evaluates to, as a callback.
    template <class Sig>
    Platform::Function<Sig> Script(const std::string& text) {
        return Platform::Js::ScriptFunction::FromValue(Eval(text)).As<Sig>();
    }
    // A global script function `name` of the current environment that calls `function`.
    template <class Sig, class F>
    void Native(const std::string& name, F&& function) {
        env().Global().Set(name, env().NewFunction<Sig>(name, std::forward<F>(function)).ToValue());
    }
    // Appends `text` to `records` when called.
    Platform::Function<void()> Recorder(std::string text) {
        return [this, text] { records.push_back(text); };
    }

    Platform::LogCapture log;
    std::vector<std::unique_ptr<Platform::TextAsset>> assets;
    JsSettings settings;
    std::vector<std::string> records;
    int envInits = 0;
    Platform::Function<void(Platform::Value)> onEnvInit = [this](Platform::Value announced) {
        ++envInits;
        records.push_back("JsEnvInit");
        Platform::Js::Env* created = Platform::Js::EnvFromValue(announced);
        ASSERT_NE(created, nullptr);
        created->Global().Set(
            "record", created
                          ->NewFunction<void(std::string)>(
                              "record", [this](std::string text) { records.push_back(text); })
                          .ToValue());
    };
    Platform::World world;
    JsManager* manager = nullptr;
};

}  // namespace ScriptHostTest
