// A scene, template or settings document through the registry's document reader, in a fresh
// world ticked for a few frames with real physics. The document's top-level key chooses:
// "objects" a scene, "object" a template (instantiated once), anything else settings.
#include <simdjson.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

enum class Kind { Scene, Template, Settings };

Kind KindOf(std::string_view text) {
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(text.data(), text.size()).get(object) != simdjson::SUCCESS) {
        return Kind::Settings;
    }
    if (!object["objects"].error()) {
        return Kind::Scene;
    }
    return object["object"].error() ? Kind::Settings : Kind::Template;
}

constexpr int kFrames = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quorvel::Fuzz::Setup();
    std::string_view text = Quorvel::Fuzz::Text(data, size);
    Platform::Serialize::RegistryDocumentReader reader(Platform::Reflect::ProcessRegistry());
    Platform::World world;
    Platform::DocumentContext context(world, "fuzz (fuzz.json)", {});
    std::unique_ptr<Platform::Object> settings;
    Quorvel::Fuzz::Refusing([&] {
        switch (KindOf(text)) {
            case Kind::Scene:
                reader.ReadScene(text, "fuzz.json", world.activeScene(), context);
                break;
            case Kind::Template:
                world.Instantiate(*reader.ReadTemplate(text, "fuzz.json", context));
                break;
            case Kind::Settings:
                settings = reader.ReadSettings(text, "fuzz.json", context);
                break;
        }
    });
    for (int frame = 0; frame < kFrames; ++frame) {
        world.Tick(0.02f);
    }
    return 0;
}
