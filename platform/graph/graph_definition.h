#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graph/unit.h"
#include "platform/graph/variables.h"

namespace Platform::Graph {

// A loaded graph: its units in document order, the variables it declares and where its events
// start. Immutable once read; shared by the machines that run it and their flows.
struct GraphDefinition {
    std::string name;  // the graph's source, for messages ("Key (graphs/x.json)")
    std::vector<std::unique_ptr<Unit>> units;
    Variables variables;        // declared graph variables with their initial values
    int slotCount = 0;          // value outputs of all units
    std::vector<int> onStart;   // event units, in document order
    std::vector<int> onUpdate;  //
    std::unordered_map<std::string, std::vector<int>> onCustomEvent;  // by event name
};

}  // namespace Platform::Graph
