/*
 * Defines the units that begin flows and the unit that raises custom events. For an event unit,
 * Begin writes the event's data into the flow's value slots, from which later units pull it. The
 * raising unit works the other way: it pulls its inputs as plain Values and passes them to
 * GraphMachine::Trigger for the target entity.
 */
#include "platform/graph/event_units.h"

#include <string>

#include "platform/graph/entity_target.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_machine.h"
#include "platform/graph/graph_values.h"

namespace Platform::Graph {

namespace {

int ArgumentCount(const UnitSettings& settings) {
    int count = settings.Int("arguments", 0);
    if (count < 0) {
        throw UnitError("'arguments' may not be negative");
    }
    return count;
}

}  // namespace

const std::string& EventUnit::eventName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return none;
}

void EventUnit::Begin(Flow& flow, const std::vector<Value>* args, const float* deltaTime) const {
    (void)flow;
    (void)args;
    (void)deltaTime;
}

void OnStartUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddControlOutput("trigger");
}

void OnUpdateUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddControlOutput("trigger");
    AddValueOutput("deltaTime", PortType::Of(PortType::Kind::Float));
}

void OnUpdateUnit::Begin(Flow& flow, const std::vector<Value>* args, const float* deltaTime) const {
    (void)args;
    // Without a frame time the output holds 0, so it still has a value.
    flow.Store(*this, 0, Reflect::Dynamic::Number(deltaTime ? *deltaTime : 0.0f));
}

void OnCustomEventUnit::Define(const UnitSettings& settings) {
    name_ = settings.String("name");
    AddControlOutput("trigger");
    int count = ArgumentCount(settings);
    for (int i = 0; i < count; ++i) {
        AddValueOutput(std::to_string(i));
    }
}

void OnCustomEventUnit::Begin(Flow& flow, const std::vector<Value>* args,
                              const float* deltaTime) const {
    (void)deltaTime;
    for (size_t i = 0; i < valueOutputs().size(); ++i) {
        // Missing arguments are stored as null and surplus ones are ignored: with three outputs
        // and one argument, output 0 gets it and outputs 1 and 2 become null.
        bool given = args && i < args->size();
        flow.Store(*this, static_cast<int>(i), given ? ToDynamic((*args)[i]) : Reflect::Dynamic());
    }
}

void TriggerCustomEventUnit::Define(const UnitSettings& settings) {
    name_ = settings.String("name");
    AddControlInput("enter");
    AddControlOutput("exit");
    // The argument inputs must be added right after this one, since Enter finds argument i at
    // target_ + 1 + i; with target_ 0, argument 2 is input 3.
    target_ = AddValueInput("target");
    arguments_ = ArgumentCount(settings);
    for (int i = 0; i < arguments_; ++i) {
        AddValueInput(std::to_string(i));
    }
}

Step TriggerCustomEventUnit::Enter(Flow& flow, int input) {
    (void)input;
    // The target is resolved before any argument is pulled, so an invalid target throws first.
    Entity& target = TargetEntity(flow, flow.Pull(*this, target_));
    std::vector<Value> args;
    args.reserve(static_cast<size_t>(arguments_));
    for (int i = 0; i < arguments_; ++i) {
        args.push_back(flow.Pull(*this, target_ + 1 + i).ToValue());
    }
    GraphMachine::Trigger(&target, name_, args);
    return Step::Go(0);
}

}  // namespace Platform::Graph
