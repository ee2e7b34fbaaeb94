#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graph/graph_definition.h"
#include "platform/reflect/registry.h"

namespace Platform::Graph {

// Reads a graph document into a definition (the format is in docs/content.md). Every error
// throws std::runtime_error with a message that starts with the graph's source name and
// names the unit, the port or the name that is wrong.
class GraphReader {
  public:
    GraphReader(std::string sourceName, const Reflect::Registry& registry)
        : sourceName_(std::move(sourceName)), registry_(registry) {}

    std::shared_ptr<GraphDefinition> Read(std::string_view text);

  private:
    void ReadVariables(simdjson::dom::element variables);
    void ReadUnit(simdjson::dom::element entry, size_t position);
    void ReadInputs(Unit& unit, simdjson::dom::object inputs);
    void ReadFlow(simdjson::dom::element connections);
    void ReadData(simdjson::dom::element connections);
    // The unit and port of "unit.port" in a connection.
    Unit& UnitOf(std::string_view endpoint, std::string_view where, std::string& port);
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(const Unit& unit, const std::string& message) const;

    std::string sourceName_;
    const Reflect::Registry& registry_;
    std::shared_ptr<GraphDefinition> graph_;
};

}  // namespace Platform::Graph
