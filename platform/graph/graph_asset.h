#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/reflect/markers.h"

namespace Platform::Reflect {
class Registry;
}

namespace Platform::Graph {

struct GraphDefinition;

// A graph read from its JSON document (catalogue kind "graph"; the format is in
// docs/content.md). Machines that run it share its definition.
class GraphAsset : public Object {
  public:
    GraphAsset() = default;

    // Reads a graph document, resolving the operations, properties and fields its units name
    // in `registry`. Throws std::runtime_error naming `sourceName`, and the unit and the name
    // that is wrong, when the document is malformed, names an unknown unit kind, type, member
    // or variable, or connects ports of types that cannot meet.
    QUORVEL_HIDDEN static std::unique_ptr<GraphAsset> Read(std::string name, std::string_view text,
                                                           std::string_view sourceName,
                                                           const Reflect::Registry& registry);

    QUORVEL_HIDDEN const std::shared_ptr<const GraphDefinition>& definition() const {
        return definition_;
    }

  private:
    std::shared_ptr<const GraphDefinition> definition_;
};

}  // namespace Platform::Graph
