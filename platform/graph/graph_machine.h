#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/graph/entity_target.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/variables.h"
#include "platform/reflect/markers.h"

namespace Platform {
class Entity;
}

namespace Platform::Graph {

class Flow;

// Runs one graph on its scene object: the graph's start events once, before the first update;
// its update events every frame while the machine runs; its custom events whenever they are
// raised on the object. Each event runs as its own flow. The machine holds the graph's
// variables (declared values when it is created) and hosts the routines of its flows' waits,
// so game-time waits stop when it stops running.
class GraphMachine : public Component {
  public:
    // The graph to run (a document's {"$asset": key}); read when the machine is created.
    Ref<GraphAsset> graph;

    // The variables of this machine's graph.
    Variables& variables() { return variables_; }
    // The parts of this machine's object its units reach as their own object's.
    QUORVEL_HIDDEN OwnParts& ownParts() { return ownParts_; }

    // Custom events raised from the flows of custom events, this many deep, are refused.
    static constexpr int kMaxEventDepth = 64;

    // Raises the custom event `name` with `args` on this machine: each of its graph's custom
    // event units of that name starts a flow, in document order. Ignored (logged) while the
    // machine does not run. Throws std::runtime_error when raised kMaxEventDepth deep inside
    // the flows of other custom events (a graph raising its own event without waiting).
    void TriggerCustomEvent(const std::string& name, const std::vector<Value>& args);
    // Raises the custom event on every machine of `target`, in attachment order; a missing
    // target is logged.
    static void Trigger(Entity* target, const std::string& name, const std::vector<Value>& args);
    // Custom events that reached a graph handling them, on any machine, since the process
    // started (for run summaries).
    QUORVEL_HIDDEN static uint64_t customEventsRaised() { return customEventsRaised_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

  private:
    QUORVEL_HIDDEN void StartFlows(const std::vector<int>& units, const std::vector<Value>* args,
                                   const float* deltaTime);
    // Runs one flow of `definition` from its event unit `index`, reusing the spare flow; false
    // when the flow destroyed the machine. `definition` is read only before the flow runs.
    QUORVEL_HIDDEN bool StartFlow(const std::shared_ptr<const GraphDefinition>& definition,
                                  int index, const std::vector<Value>* args,
                                  const float* deltaTime);

    Variables variables_;
    OwnParts ownParts_;
    // An ended flow kept for the next event, so frequent events do not allocate.
    std::shared_ptr<Flow> spare_;
    static inline uint64_t customEventsRaised_ = 0;
};

}  // namespace Platform::Graph
