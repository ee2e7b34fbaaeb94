/*
 * Sets a bridge up once, forwards its events to the graph's scene object, and undoes its
 * subscriptions at the end.
 */
#include "common/graph/event_base.h"

#include "platform/core/log.h"

namespace Common::GraphFunc {

void EventBase::OnCreate() {
    flowGo = flow ? &flow->entity() : nullptr;
    eventName = entity().name();
    // Runs last, so an event raised from within Init already has its target and name.
    Init();
}

void EventBase::OnDestroy() {
    // The list is moved out first, so a release that calls OnRelease cannot disturb the loop
    // below.
    std::vector<std::function<void()>> releases = std::move(releases_);
    releases_.clear();
    for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
        (*it)();
    }
}

void EventBase::OnRelease(std::function<void()> release) {
    releases_.push_back(std::move(release));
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
