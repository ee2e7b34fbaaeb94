#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/graph/graph_machine.h"

namespace Common::GraphFunc {

// Raises named custom events, with no arguments, on the graph of `flow` when something calls
// it (a button, an animation event, a script).
class EventTrigger : public Platform::Component {
  public:
    // Set in the settings.
    Platform::Ref<Platform::Graph::GraphMachine> flow;
    // The scene object of `flow`, taken when the component is created.
    Platform::Ref<Platform::Entity> flowGo;

    // Raises the custom event `eventName` on `flowGo`.
    void Trigger(const std::string& eventName);
    // Raises the custom event named after this component's own object.
    void Trigger();

    void OnCreate() override;
};

}  // namespace Common::GraphFunc
