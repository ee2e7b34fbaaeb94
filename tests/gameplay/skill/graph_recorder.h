/*
 * Builds a small graph as JSON text, runs it on an entity and reads the results back from the
 * machine's variables. Each name gets its own chain of units: an event adds one to a counter and
 * then keeps its argument. The reading methods rely on the same "#" and "@" suffixes that the
 * document writes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/value.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/reflect/registry.h"

namespace GraphTest {

// A graph machine that records the custom events of the given names: per name, how often it
// came ("<name>#") and its first argument ("<name>@").
class Recorder {
  public:
    Recorder(Platform::Entity& owner, const std::vector<std::string>& names,
             const Platform::Reflect::Registry& registry) {
        asset_ =
            Platform::Graph::GraphAsset::Read("Recorder", Document(names), "recorder", registry);
        // The machine gets a plain pointer while asset_ owns the graph, so the recorder must
        // outlive the machine's use of it.
        Platform::Graph::GraphAsset* asset = asset_.get();
        machine = owner.AddComponent<Platform::Graph::GraphMachine>(
            [asset](Platform::Graph::GraphMachine& m) { m.graph = asset; });
    }
    // A machine already running the recorder document (from a template, say).
    explicit Recorder(Platform::Graph::GraphMachine* running) : machine(running) {}

    // The graph document recording `names`.
    static std::string Document(const std::vector<std::string>& names) {
        std::string variables;
        std::string units;
        std::string flow;
        std::string data;
        for (size_t i = 0; i < names.size(); ++i) {
            // The index keeps unit ids apart: the first name gets ev0, get0, plus0, set0 and
            // keep0.
            std::string n = std::to_string(i);
            std::string sep = i ? "," : "";
            variables += sep + R"({"name": ")" + names[i] + R"(#", "type": "int"},)" +
                         R"({"name": ")" + names[i] + R"(@"})";
            units += sep + R"({"id": "ev)" + n + R"(", "unit": "OnCustomEvent", "name": ")" +
                     names[i] + R"(", "arguments": 1},)" + R"({"id": "get)" + n +
                     R"(", "unit": "GetVariable", "name": ")" + names[i] + R"(#"},)" +
                     R"({"id": "plus)" + n + R"(", "unit": "Add", "inputs": {"b": 1}},)" +
                     R"({"id": "set)" + n + R"(", "unit": "SetVariable", "name": ")" + names[i] +
                     R"(#"},)" + R"({"id": "keep)" + n + R"(", "unit": "SetVariable", "name": ")" +
                     names[i] + R"(@"})";
            // Control runs from the event to the counter, then to the kept argument.
            flow += sep + R"(["ev)" + n + R"(.trigger", "set)" + n + R"(.enter"],)" + R"(["set)" +
                    n + R"(.exit", "keep)" + n + R"(.enter"])";
            // The counter's new value is its old one plus the Add unit's preset b of 1.
            data += sep + R"(["get)" + n + R"(.value", "plus)" + n + R"(.a"],)" + R"(["plus)" + n +
                    R"(.result", "set)" + n + R"(.value"],)" + R"(["ev)" + n + R"(.0", "keep)" + n +
                    R"(.value"])";
        }
        return R"({"variables": [)" + variables + R"(], "units": [)" + units + R"(], "flow": [)" +
               flow + R"(], "data": [)" + data + "]}";
    }

    // How often `name` was raised.
    int count(const std::string& name) const { return machine->variables().GetInt(name + "#"); }
    // The first argument of its last raise.
    const Platform::Value& last(const std::string& name) const {
        // Refers to the machine's own variable, so copy it to compare across raises.
        return machine->variables().Get(name + "@");
    }

    Platform::Graph::GraphMachine* machine = nullptr;

  private:
    std::unique_ptr<Platform::Graph::GraphAsset> asset_;
};

}  // namespace GraphTest
