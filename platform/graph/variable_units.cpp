/*
 * Reads and writes named variables on behalf of graph units. Definition fixes the scope and, for
 * graph variables, the port type and a lookup hint; at run time the matching Variables object is
 * resolved afresh on each evaluation or entry, then asked by name and hint. DefineVariable must
 * run before VariablesOf, which relies on the scope and target port it records.
 */
#include "platform/graph/variable_units.h"

#include <stdexcept>

#include "platform/core/entity.h"
#include "platform/graph/entity_target.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_values.h"
#include "platform/graph/object_variables.h"
#include "platform/graph/scene_variables.h"

namespace Platform::Graph {

namespace {

// Object shares the untyped port with Any, so a misfit for an object variable shows up in
// Variables::Set, not in the port type.
PortType PortTypeOf(VariableType type) {
    using Kind = PortType::Kind;
    switch (type) {
        case VariableType::Bool:
            return PortType::Of(Kind::Bool);
        case VariableType::Int:
            return PortType::Of(Kind::Int);
        case VariableType::Float:
            return PortType::Of(Kind::Float);
        case VariableType::String:
            return PortType::Of(Kind::String);
        default:
            return PortType::Any();
    }
}

}  // namespace

PortType VariableUnit::DefineVariable(const UnitSettings& settings) {
    std::string scope = settings.OptionalString("scope").value_or("graph");
    name_ = settings.String("name");
    if (scope == "graph") {
        scope_ = VariableScope::Graph;
        // The index comes from the variables known at definition. Variables compares the name at
        // that index before using it, so a different order at run time costs a search, not a wrong
        // variable.
        hint_ = settings.graphVariables().IndexOf(name_);
        if (hint_ < 0) {
            throw UnitError("unknown graph variable '" + name_ + "'");
        }
        return PortTypeOf(settings.graphVariables().TypeOf(name_));
    }
    if (scope == "object") {
        scope_ = VariableScope::Object;
        target_ = AddValueInput("target");
    } else if (scope == "scene") {
        scope_ = VariableScope::Scene;
    } else {
        throw UnitError("unknown scope '" + scope + "' (graph, object or scene)");
    }
    return PortType::Any();
}

Variables& VariableUnit::VariablesOf(Flow& flow) const {
    switch (scope_) {
        case VariableScope::Graph:
            return flow.graphVariables();
        case VariableScope::Object: {
            Reflect::Dynamic scratch;
            return ObjectVariables::Of(&TargetEntity(flow, flow.Pull(*this, target_, scratch)));
        }
        case VariableScope::Scene: {
            Entity& self = flow.self();
            SceneVariables* scene = SceneVariables::Active(self.world());
            if (!scene) {
                throw std::invalid_argument("the active scene declares no scene variables");
            }
            return scene->variables();
        }
    }
    return flow.graphVariables();
}

void GetVariableUnit::Define(const UnitSettings& settings) {
    AddValueOutput("value", DefineVariable(settings));
}

const Reflect::Dynamic& GetVariableUnit::Evaluate(Flow& flow, int output,
                                                  Reflect::Dynamic& scratch) const {
    (void)output;
    scratch = ToDynamic(VariablesOf(flow).Get(name_, hint()));
    return scratch;
}

void SetVariableUnit::Define(const UnitSettings& settings) {
    AddControlInput("enter");
    AddControlOutput("exit");
    // With object scope this adds "target" as the first value input and "value" becomes the
    // second, so value_ keeps the returned index instead of assuming 0.
    PortType type = DefineVariable(settings);
    value_ = AddValueInput("value", type);
    AddValueOutput("value", type);
}

Step SetVariableUnit::Enter(Flow& flow, int input) {
    (void)input;
    Reflect::Dynamic scratch;
    Value value = flow.Pull(*this, value_, scratch).ToValue();
    // The output takes what Set returns, the value as stored: a float variable given 0.1 outputs
    // its single-precision rounding.
    flow.Store(*this, 0, ToDynamic(VariablesOf(flow).Set(name_, std::move(value), hint())));
    return Step::Go(0);
}

}  // namespace Platform::Graph
