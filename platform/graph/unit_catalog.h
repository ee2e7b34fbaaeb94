#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph/unit.h"

namespace Platform::Graph {

// The unit kinds a graph document may name in "unit": the runtime's own, and custom units
// that layers above add. Main thread only.
class UnitCatalog {
  public:
    using Factory = std::function<std::unique_ptr<Unit>()>;

    UnitCatalog() = delete;

    // Adds a custom unit kind. A name already taken keeps its first factory and returns false.
    static bool Register(std::string kind, Factory factory);
    // A new unit of `kind`, or nullptr when no such kind exists.
    static std::unique_ptr<Unit> Create(std::string_view kind);
    // Every kind, built-in first, custom in the order registered.
    static std::vector<std::string> Kinds();
};

}  // namespace Platform::Graph
