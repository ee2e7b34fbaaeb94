#pragma once

#include <simdjson.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph/port_type.h"
#include "platform/graph/variables.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/registry.h"

namespace Platform::Graph {

class Flow;

// A unit's settings are wrong. The reader adds the graph's and the unit's names.
class UnitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A unit's own members in its graph document, and what a definition may look up while the
// graph loads.
class UnitSettings {
  public:
    UnitSettings(simdjson::dom::object unit, const Reflect::Registry& registry,
                 const Variables& graphVariables)
        : unit_(unit), registry_(registry), graphVariables_(graphVariables) {}

    // The string member `key`; a missing or non-string member throws UnitError.
    std::string String(std::string_view key) const;
    std::optional<std::string> OptionalString(std::string_view key) const;
    // The integer member `key`, or `fallback` when it is missing; other values throw.
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    // The member as written, or an absent element.
    simdjson::simdjson_result<simdjson::dom::element> Member(std::string_view key) const {
        return unit_[key];
    }

    const Reflect::Registry& registry() const { return registry_; }
    // The variables the graph declares, with their initial values.
    const Variables& graphVariables() const { return graphVariables_; }

  private:
    simdjson::dom::object unit_;
    const Reflect::Registry& registry_;
    const Variables& graphVariables_;
};

// What a unit asks the flow to do after a control input.
struct Step {
    enum class Kind : int32_t { Go, Call, Wait, End };
    Kind kind = Kind::End;
    int output = -1;  // Go, Call: the control output to go on from
    int state = 0;    // Call: handed back to Resume once the branch from `output` has ended

    // Go on from `output`.
    static Step Go(int output) { return {Kind::Go, output, 0}; }
    // Run the branch from `output`, then come back to Resume(state).
    static Step Call(int output, int state) { return {Kind::Call, output, state}; }
    // The flow is suspended; the unit resumes it (Flow::ContinueAfterWait).
    static Step Wait() { return {Kind::Wait, -1, 0}; }
    // This branch ends here.
    static Step End() { return {}; }
};

// One node of a graph: control inputs and outputs, value inputs and outputs. A definition
// (Define) declares the ports and reads the unit's settings when the graph loads; the flow then
// enters its control inputs and pulls its value outputs. A unit is shared by every flow of
// every machine running its graph: per-run state lives in the Flow.
class Unit {
  public:
    virtual ~Unit() = default;

    // Reads the settings and declares the ports; throws UnitError when they are wrong.
    virtual void Define(const UnitSettings& settings) = 0;
    // The flow entered control input `input`.
    virtual Step Enter(Flow& flow, int input);
    // A branch run by Step::Call ended.
    virtual Step Resume(Flow& flow, int state);
    // The value of value output `output` in this flow; by default what the unit stored. A
    // value held already (stored, a literal) is returned in place; one computed now is written
    // to `scratch`, which is returned. Valid until the flow's next Store or the next use of
    // `scratch`.
    virtual const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                             Reflect::Dynamic& scratch) const;

    // Set by the reader.
    const std::string& id() const { return id_; }
    const std::string& kind() const { return kind_; }
    int index() const { return index_; }

    // Units point at units of their own graph, which holds them for its lifetime.
    struct Target {
        Unit* unit = nullptr;  // the unit this control output enters, or nullptr
        int input = -1;
    };
    struct Source {
        const Unit* unit = nullptr;  // the unit whose output feeds this input, or nullptr
        int output = -1;
        Reflect::Dynamic literal;  // the document's value for an unconnected input
        bool hasLiteral = false;
    };
    struct ValuePort {
        std::string name;
        PortType type;
    };

    const std::vector<std::string>& controlInputs() const { return controlInputs_; }
    const std::vector<std::string>& controlOutputs() const { return controlOutputs_; }
    const std::vector<ValuePort>& valueInputs() const { return valueInputs_; }
    const std::vector<ValuePort>& valueOutputs() const { return valueOutputs_; }
    const Target& next(int output) const { return next_[output]; }
    const Source& source(int input) const { return sources_[input]; }
    int slotBase() const { return slotBase_; }

  protected:
    // Port declarations, in Define; each returns the port's index.
    int AddControlInput(std::string name);
    int AddControlOutput(std::string name);
    int AddValueInput(std::string name, PortType type = PortType::Any());
    int AddValueOutput(std::string name, PortType type = PortType::Any());

  private:
    friend class GraphReader;

    std::string id_;
    std::string kind_;
    int index_ = -1;
    int slotBase_ = 0;
    std::vector<std::string> controlInputs_;
    std::vector<std::string> controlOutputs_;
    std::vector<ValuePort> valueInputs_;
    std::vector<ValuePort> valueOutputs_;
    std::vector<Target> next_;
    std::vector<Source> sources_;
};

}  // namespace Platform::Graph
