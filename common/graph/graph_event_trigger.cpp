/*
 * Both overloads end in one raise on the graph's scene object, or in a warning when there is none.
 */
#include "common/graph/graph_event_trigger.h"

#include "platform/core/log.h"

namespace Common::GraphFunc {

void EventTrigger::OnCreate() {
    flowGo = flow ? &flow->entity() : nullptr;
}

void EventTrigger::Trigger(const std::string& eventName) {
    if (!flowGo) {
        Platform::Log::WarningF("event trigger '{}': no graph to raise '{}' on", entity().name(),
                                eventName);
        return;
    }
    Platform::Graph::GraphMachine::Trigger(flowGo.get(), eventName, {});
}

void EventTrigger::Trigger() {
    // Read at each call, so renaming the object changes the event raised.
    Trigger(entity().name());
}

}  // namespace Common::GraphFunc
