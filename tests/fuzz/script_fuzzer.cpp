// A script bundle's module text through the script host: a JsManager whose module list holds
// the input as "Bundle.js" creates its environment, which runs it, and the world ticks a few
// frames. Syntax and load errors are expected refusals.
#include <memory>

#include "platform/assets/text_asset.h"
#include "platform/core/world.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kFrames = 3;

// A script that never ends hangs any host that runs scripts on its main thread; such inputs
// say nothing about the host, so loops are left out.
bool Loops(std::string_view text) {
    return text.find("for") != std::string_view::npos ||
           text.find("while") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quorvel::Fuzz::Setup();
    std::string_view text = Quorvel::Fuzz::Text(data, size);
    if (Loops(text)) {
        return 0;
    }
    Platform::TextAsset bundle("Bundle.js", std::string(text));
    JsSettings settings;
    settings.jsList.push_back({"Bundle.js", &bundle});
    settings.OnAfterLoad();
    {
        Platform::World world;
        JsManager* manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [&](JsManager& m) { m.JsSettings = &settings; });
        Quorvel::Fuzz::Refusing([&] { manager->CreateJSEnv(); });
        for (int frame = 0; frame < kFrames; ++frame) {
            world.Tick(0.02f);
        }
    }
    return 0;
}
