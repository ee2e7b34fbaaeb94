#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/reflect/registry.h"
#include "platform/serialize/read_context.h"

// Readers of the documents of docs/content.md: settings assets, templates and scenes. Each
// takes the document's text and throws one DocumentError for a bad document, keeping nothing
// of it. Types and fields come from `registry`, which must hold every type the document names.
namespace Platform::Serialize {

struct ReadOptions {
    std::string sourceName;       // the file's name, first in every message
    AssetResolver resolveAsset;   // {"$asset": key}; without one an asset reference is an error
    std::string objectName = {};  // a settings object's name when it has none, set first
};

// {"type": "...", "fields": {...}}: a new instance of a registered Platform::Object type.
std::unique_ptr<Object> ReadSettings(std::string_view text, const Reflect::Registry& registry,
                                     const ReadOptions& options);

// {"object": {...}}: the root, created in `world`'s template store (never active there).
Entity* ReadTemplate(std::string_view text, World& world, const Reflect::Registry& registry,
                     const ReadOptions& options);

// {"objects": [...]}: the roots, created in `scene` in file order and activated once every
// component of the document is configured.
std::vector<Entity*> ReadScene(std::string_view text, World& world, Scene& scene,
                               const Reflect::Registry& registry, const ReadOptions& options);

}  // namespace Platform::Serialize
