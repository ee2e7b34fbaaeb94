#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/graph/graph_machine.h"
#include "platform/reflect/markers.h"

namespace Common::GraphFunc {

// The base of the event bridges: a bridge listens to one game event and raises it as the
// custom event `eventName` on the graph of `flow`. When created it takes `flowGo` from `flow`
// and `eventName` from its own object's name (a later rename does not change it), then runs
// Init, where a bridge subscribes. When destroyed it runs the releases its Init registered, so
// a destroyed bridge leaves no handler behind on the objects it listened to.
class EventBase : public Platform::Component {
  public:
    // The graph that receives the events; set in the settings.
    Platform::Ref<Platform::Graph::GraphMachine> flow;
    std::string eventName;
    Platform::Ref<Platform::Entity> flowGo;

    // Raises `eventName` on `flowGo` with `args`.
    void Trigger(const std::vector<Platform::Value>& args);
    // Raises the custom event `eventName` on `flowGo` with `args`.
    void Trigger(const std::string& eventName, const std::vector<Platform::Value>& args);

    void OnCreate() override;
    // Runs the registered releases, last registered first.
    void OnDestroy() override;
    // Registers what undoes one subscription of Init; it runs when the bridge is destroyed.
    QUORVEL_HIDDEN void OnRelease(std::function<void()> release);

  protected:
    // Runs once, when the bridge is created, after the fields are taken.
    virtual void Init() = 0;

  private:
    std::vector<std::function<void()>> releases_;
};

}  // namespace Common::GraphFunc
