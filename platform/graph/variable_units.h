#pragma once

#include <string>

#include "platform/graph/unit.h"

namespace Platform::Graph {

class Variables;

// Where a variable unit reads and writes: the machine's graph variables, the object variables
// of a scene object (value input "target", the machine's own object when not connected), or
// the scene variables of the active scene.
enum class VariableScope { Graph, Object, Scene };

// The shared part of the variable units: {"scope": "graph" | "object" | "scene", "name"}. A
// graph variable must be declared by the graph; its type types the port.
class VariableUnit : public Unit {
  protected:
    // Reads scope and name, declares "target" for the object scope; the port type.
    PortType DefineVariable(const UnitSettings& settings);
    Variables& VariablesOf(Flow& flow) const;
    // Where the variable sits among the graph variables (a lookup hint; -1 for other scopes).
    int hint() const { return hint_; }

    VariableScope scope_ = VariableScope::Graph;
    std::string name_;
    int target_ = -1;

  private:
    int hint_ = -1;
};

// "GetVariable": value output "value".
class GetVariableUnit final : public VariableUnit {
  public:
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;
};

// "SetVariable": sets the variable to value input "value", keeps it as value output "value",
// then goes on from "exit". A value that does not fit the variable's type fails the unit.
class SetVariableUnit final : public VariableUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    int value_ = 0;
};

}  // namespace Platform::Graph
