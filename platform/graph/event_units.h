#pragma once

#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/graph/unit.h"

namespace Platform::Graph {

// A unit where flows start: control output "trigger" (index 0).
class EventUnit : public Unit {
  public:
    static constexpr int kTrigger = 0;
    enum class Event { Start, Update, Custom };

    virtual Event event() const = 0;
    // The custom event's name (Custom only).
    virtual const std::string& eventName() const;
    // Stores what the event hands to its flow: the custom event's arguments or the frame time.
    virtual void Begin(Flow& flow, const std::vector<Value>* args, const float* deltaTime) const;
};

// "OnStart": once, before the machine's first update.
class OnStartUnit final : public EventUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Event event() const override { return Event::Start; }
};

// "OnUpdate": every frame; value output "deltaTime" (game seconds).
class OnUpdateUnit final : public EventUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Event event() const override { return Event::Update; }
    void Begin(Flow& flow, const std::vector<Value>* args, const float* deltaTime) const override;
};

// "OnCustomEvent" {"name", "arguments": n}: the custom event of that name; value outputs "0"
// to "n-1" are its arguments (null where fewer were given).
class OnCustomEventUnit final : public EventUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Event event() const override { return Event::Custom; }
    const std::string& eventName() const override { return name_; }
    void Begin(Flow& flow, const std::vector<Value>* args, const float* deltaTime) const override;

  private:
    std::string name_;
};

// "TriggerCustomEvent" {"name", "arguments": n}: raises the custom event on value input
// "target" (a scene object or a component of one; the machine's own object when not
// connected) with value inputs "0" to "n-1", then goes on from "exit".
class TriggerCustomEventUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    std::string name_;
    int target_ = 0;
    int arguments_ = 0;
};

}  // namespace Platform::Graph
