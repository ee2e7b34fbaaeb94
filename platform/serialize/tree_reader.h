#pragma once

#include <simdjson.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/serialize/read_context.h"

namespace Platform::Serialize {

// Builds the object trees of one scene or template document in `scene`: every entity inactive
// first, with its components configured; then the fields holding references, once the whole
// tree exists; then the after-load hooks; then the roots activate in document order, so each
// component has its settings from its first hook on. On any error everything it created is
// destroyed at once and the DocumentError goes on.
class TreeReader {
  public:
    TreeReader(World& world, Scene& scene, ReadContext& context);

    // The roots built from `objects`, each a JSON object with its path ("objects[0]").
    std::vector<Entity*> Read(
        const std::vector<std::pair<simdjson::dom::element, std::string>>& objects);

  private:
    Entity* Build(simdjson::dom::element object, const std::string& path, Entity* parent);
    void ReadTransform(Entity& entity, simdjson::dom::element transform, const std::string& path);
    void AddComponent(Entity& entity, simdjson::dom::element component, const std::string& path);
    // The entity at `path` (names from the roots, joined by '/'), or its first component of
    // `componentType` (derived types included) when that is not empty.
    Object* Resolve(std::string_view path, std::string_view componentType) const;

    World& world_;
    Scene& scene_;
    ReadContext& context_;
    std::vector<std::pair<Entity*, bool>> roots_;  // with the document's active flag
};

}  // namespace Platform::Serialize
