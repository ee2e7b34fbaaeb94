/*
 * Starts one flow per matching event unit: lifecycle calls and raised custom events pick a list of
 * unit indices from the definition, StartFlows walks it, and StartFlow runs each flow until it
 * ends or waits. A running flow may raise further events, replace the graph or destroy the
 * machine, so the definition is held and liveness is checked before members are touched again.
 */
#include "platform/graph/graph_machine.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/graph/event_units.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_definition.h"

namespace Platform::Graph {

void GraphMachine::OnCreate() {
    if (!graph) {
        Log::ErrorF("graph machine on '{}': no graph to run", entity().name());
        return;
    }
    // Copied, so machines sharing the graph change their own variables while the definition keeps
    // the initial values.
    variables_ = graph->definition()->variables;
}

void GraphMachine::OnStart() {
    if (graph) {
        StartFlows(graph->definition()->onStart, nullptr, nullptr);
    }
}

void GraphMachine::OnUpdate(float deltaTime) {
    if (graph) {
        StartFlows(graph->definition()->onUpdate, nullptr, &deltaTime);
    }
}

void GraphMachine::TriggerCustomEvent(const std::string& name, const std::vector<Value>& args) {
    if (!isActiveAndEnabled()) {
        Log::WarningF("graph machine on '{}' is not running: custom event '{}' ignored",
                      entity().name(), name);
        return;
    }
    if (!graph) {
        return;
    }
    const auto& events = graph->definition()->onCustomEvent;
    auto it = events.find(name);
    if (it == events.end()) {
        return;
    }
    // Shared by all machines, so two objects raising events at each other are bounded too: 64
    // nested raises run, the next one throws.
    static int depth = 0;
    if (depth >= kMaxEventDepth) {
        throw std::runtime_error(
            fmt::format("custom event '{}' raised more than {} deep inside custom events", name,
                        kMaxEventDepth));
    }
    ++depth;
    ++customEventsRaised_;
    // Lowers the depth on every way out, exceptions included; a missed decrement would leave later
    // events nearer the limit.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    StartFlows(it->second, &args, nullptr);
}

void GraphMachine::Trigger(Entity* target, const std::string& name,
                           const std::vector<Value>& args) {
    if (!target) {
        Log::WarningF("custom event '{}' raised on a missing object", name);
        return;
    }
    for (GraphMachine* machine : target->GetComponents<GraphMachine>()) {
        machine->TriggerCustomEvent(name, args);
    }
}

void GraphMachine::StartFlows(const std::vector<int>& units, const std::vector<Value>* args,
                              const float* deltaTime) {
    if (units.size() == 1) {
        // The flow holds the definition for its run; nothing of it is read afterwards.
        StartFlow(graph->definition(), units[0], args, deltaTime);
        return;
    }
    // The definition is held for the loop: a flow may replace the machine's graph.
    std::shared_ptr<const GraphDefinition> definition = graph->definition();
    for (int index : units) {
        if (!StartFlow(definition, index, args, deltaTime)) {
            return;
        }
    }
}

bool GraphMachine::StartFlow(const std::shared_ptr<const GraphDefinition>& definition, int index,
                             const std::vector<Value>* args, const float* deltaTime) {
    Ref<Component> alive(this);
    // Taken out of the member before the run: an event raised on this machine from inside the flow
    // then finds no spare to reset while it is running.
    std::shared_ptr<Flow> flow = std::move(spare_);
    // A copied machine may hold its original's spare: only its own flows are reused.
    if (flow && flow->machine() == this && &flow->graph() == definition.get()) {
        flow->Reset();
    } else {
        flow = std::make_shared<Flow>(*this, definition);
    }
    const auto& event = static_cast<const EventUnit&>(*definition->units[index]);
    event.Begin(*flow, args, deltaTime);
    flow->Start(index, EventUnit::kTrigger);
    // The run may have destroyed this object, so until this check only locals are used; false
    // stops the loop in StartFlows.
    if (!alive) {
        return false;
    }
    // A use count above one means something else still holds the flow, and a later Reset would
    // pull its state from under that holder.
    if (flow->ended() && flow.use_count() == 1) {
        spare_ = std::move(flow);
    }
    return true;
}

}  // namespace Platform::Graph
