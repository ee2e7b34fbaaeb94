#include "common/graph/event_base.h"

#include "platform/core/log.h"

namespace Common::GraphFunc {

void EventBase::OnCreate() {
    flowGo = flow ? &flow->entity() : nullptr;
    eventName = entity().name();
    Init();
}

void EventBase::Trigger(const std::vector<Platform::Value>& args) {
    Trigger(eventName, args);
}

void EventBase::Trigger(const std::string& eventName, const std::vector<Platform::Value>& args) {
    if (!flowGo) {
        Platform::Log::WarningF("event bridge '{}': no graph to raise '{}' on", entity().name(),
                                eventName);
        return;
    }
    Platform::Graph::GraphMachine::Trigger(flowGo.get(), eventName, args);
}

}  // namespace Common::GraphFunc
