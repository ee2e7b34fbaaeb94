/*
 * Builds a graph definition from JSON one section at a time, in a fixed order: variables, units,
 * control connections, value connections. Units are defined against the declared variables, and
 * connections are resolved by id among the units already read, so the order matters. Port names
 * from the document become indices and direct unit pointers, which a flow can follow without
 * looking names up. The methods share the definition under construction through graph_, and the
 * first error throws out of Read, so a partial graph is not returned.
 */
#include "platform/graph/graph_reader.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/checked.h"
#include "platform/graph/event_units.h"
#include "platform/graph/unit_catalog.h"
#include "platform/graph/value_units.h"

namespace Platform::Graph {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Gives the position of the first match, or -1, which the callers turn into an error naming the
// port.
template <class List, class Name>
int IndexOf(const List& list, std::string_view name, Name nameOf) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (nameOf(list[i]) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControlIndex(const std::vector<std::string>& ports, std::string_view name) {
    return IndexOf(ports, name, [](const std::string& port) { return port; });
}

int ValueIndex(const std::vector<Unit::ValuePort>& ports, std::string_view name) {
    return IndexOf(ports, name, [](const Unit::ValuePort& port) { return port.name; });
}

// A variable's initial value from its JSON literal.
Value VariableValue(element value) {
    switch (value.type()) {
        case element_type::BOOL:
            return Value(bool(value));
        case element_type::INT64:
        case element_type::UINT64: {
            // Both integer forms go through double, which holds any 32-bit int exactly, so one
            // range check serves them: 3000000000 is refused rather than wrapped to a negative
            // int.
            double number = value.type() == element_type::INT64
                                ? static_cast<double>(int64_t(value))
                                : static_cast<double>(uint64_t(value));
            if (!TruncatedFits(number, 32, false)) {
                throw std::invalid_argument("the value does not fit a 32-bit int");
            }
            return Value(static_cast<int32_t>(number));
        }
        case element_type::DOUBLE:
            return Value(double(value));
        case element_type::STRING:
            return Value(std::string(std::string_view(value)));
        case element_type::NULL_VALUE:
            return Value();
        // Arrays and objects end up here; ReadVariables catches the exception and adds the
        // variable's position and name.
        default:
            throw std::invalid_argument("a value may be a boolean, a number, a string or null");
    }
}

}  // namespace

void GraphReader::Fail(const std::string& message) const {
    throw std::runtime_error(fmt::format("{}: {}", sourceName_, message));
}

void GraphReader::FailAt(const Unit& unit, const std::string& message) const {
    Fail(fmt::format("unit '{}' ({}): {}", unit.id(), unit.kind(), message));
}

std::shared_ptr<GraphDefinition> GraphReader::Read(std::string_view text) {
    graph_ = std::make_shared<GraphDefinition>();
    graph_->name = sourceName_;
    // The parser owns the parsed document, and elements and string views point into it, so the
    // names the graph keeps are copied into strings before Read returns.
    simdjson::dom::parser parser;
    element root;
    // simdjson's get returns an error code that is zero on success, so a true condition around it
    // is the failure case throughout this reader.
    if (auto error = parser.parse(text.data(), text.size()).get(root)) {
        Fail(fmt::format("not valid JSON: {}", simdjson::error_message(error)));
    }
    object document;
    if (root.get(document)) {
        Fail("a graph document is a JSON object");
    }
    // Three of the four members are optional, so without this check a misspelt one would be
    // skipped silently.
    for (auto [key, value] : document) {
        if (key != "variables" && key != "units" && key != "flow" && key != "data") {
            Fail(fmt::format("unknown member '{}' (variables, units, flow, data)", key));
        }
    }
    if (element variables; !document["variables"].get(variables)) {
        ReadVariables(variables);
    }
    simdjson::dom::array units;
    // Unlike the others, 'units' has to be present: a missing member gives an error here just as a
    // wrong type does.
    if (document["units"].get(units)) {
        Fail("'units' must be an array of units");
    }
    size_t position = 0;
    for (element entry : units) {
        ReadUnit(entry, position++);
    }
    if (element flow; !document["flow"].get(flow)) {
        ReadFlow(flow);
    }
    if (element data; !document["data"].get(data)) {
        ReadData(data);
    }
    return std::move(graph_);
}

void GraphReader::ReadVariables(element variables) {
    simdjson::dom::array list;
    if (variables.get(list)) {
        Fail("'variables' must be an array");
    }
    size_t position = 0;
    for (element entry : list) {
        std::string where = fmt::format("variables[{}]", position++);
        std::string_view name;
        std::string_view type = "any";
        if (entry["name"].get(name)) {
            Fail(where + ": needs a string 'name'");
        }
        // An absent type leaves "any" in place; one that is present but not a string fails.
        if (auto typeMember = entry["type"]; !typeMember.error() && typeMember.get(type)) {
            Fail(where + ": 'type' must be a string");
        }
        try {
            element value;
            // A missing 'value' counts as null, and the cases below turn null into the zero of the
            // declared type: {"name": "hp", "type": "int"} starts at 0. With other types null
            // stays null.
            Value initial = entry["value"].get(value) ? Value() : VariableValue(value);
            VariableDeclaration declaration{std::string(name), std::string(type), initial};
            if (declaration.type == "float" && initial.kind() == Value::Kind::Null) {
                declaration.value = Value(0.0);
            } else if (declaration.type == "int" && initial.kind() == Value::Kind::Null) {
                declaration.value = Value(0);
            } else if (declaration.type == "bool" && initial.kind() == Value::Kind::Null) {
                declaration.value = Value(false);
            } else if (declaration.type == "string" && initial.kind() == Value::Kind::Null) {
                declaration.value = Value(std::string());
            }
            graph_->variables.DeclareAll({declaration});
        } catch (const std::invalid_argument& error) {
            Fail(fmt::format("{} '{}': {}", where, name, error.what()));
        }
    }
}

void GraphReader::ReadUnit(element entry, size_t position) {
    object settings;
    std::string_view id;
    std::string_view kind;
    if (entry.get(settings) || settings["id"].get(id) || settings["unit"].get(kind)) {
        Fail(fmt::format("units[{}]: a unit is an object with a string 'id' and 'unit'", position));
    }
    // Connections name units by id alone, so with a duplicate UnitOf would find just the first.
    for (const auto& existing : graph_->units) {
        if (existing->id() == id) {
            Fail(fmt::format("unit '{}': the id is used twice", id));
        }
    }
    std::unique_ptr<Unit> unit = UnitCatalog::Create(kind);
    if (!unit) {
        Fail(fmt::format("unit '{}': unknown unit '{}'", id, kind));
    }
    // Set before Define, because FailAt reports the id and kind of a unit whose settings are
    // wrong. The index is the place the unit takes in the list when it is added at the end.
    unit->id_ = std::string(id);
    unit->kind_ = std::string(kind);
    unit->index_ = static_cast<int>(graph_->units.size());
    try {
        unit->Define(UnitSettings(settings, registry_, graph_->variables));
    } catch (const UnitError& error) {
        FailAt(*unit, error.what());
    }
    // Needs Define to have created the ports. Each unit gets a consecutive range of slots: units
    // with 2, 0 and 3 value outputs start at 0, 2 and 2, slotCount becomes 5, and output 1 of the
    // third is slot 3.
    unit->slotBase_ = graph_->slotCount;
    graph_->slotCount += static_cast<int>(unit->valueOutputs_.size());
    // One entry per port, so that ReadInputs, ReadFlow and ReadData can index by port number.
    unit->next_.resize(unit->controlOutputs_.size());
    unit->sources_.resize(unit->valueInputs_.size());
    if (object inputs; !settings["inputs"].get(inputs)) {
        ReadInputs(*unit, inputs);
    } else if (!settings["inputs"].error()) {
        // Reached when the member exists but is not an object; a unit without 'inputs' is
        // accepted.
        FailAt(*unit, "'inputs' must be an object of port names and values");
    }
    // Event units are listed by index as they are read, which keeps each list in document order,
    // the order in which StartFlows runs them.
    if (auto* event = dynamic_cast<EventUnit*>(unit.get())) {
        switch (event->event()) {
            case EventUnit::Event::Start:
                graph_->onStart.push_back(unit->index_);
                break;
            case EventUnit::Event::Update:
                graph_->onUpdate.push_back(unit->index_);
                break;
            case EventUnit::Event::Custom:
                graph_->onCustomEvent[event->eventName()].push_back(unit->index_);
                break;
        }
    }
    // Growing the vector moves the owning pointers, not the units, so the unit pointers stored by
    // connections stay valid.
    graph_->units.push_back(std::move(unit));
}

void GraphReader::ReadInputs(Unit& unit, object inputs) {
    for (auto [key, value] : inputs) {
        int port = ValueIndex(unit.valueInputs_, key);
        if (port < 0) {
            FailAt(unit, fmt::format("no value input '{}'", key));
        }
        PortType wanted = unit.valueInputs_[port].type;
        try {
            PortType given = LiteralType(value);
            if (!Accepts(wanted, given)) {
                FailAt(unit, fmt::format("input '{}' takes {}, not {}", key, Describe(wanted),
                                         Describe(given)));
            }
            // The flag lets ReadData refuse a connection to an input that already has a literal.
            Unit::Source& source = unit.sources_[port];
            source.literal = LiteralValue(value);
            source.hasLiteral = true;
        } catch (const UnitError& error) {
            FailAt(unit, fmt::format("input '{}': {}", key, error.what()));
        }
    }
}

Unit& GraphReader::UnitOf(std::string_view endpoint, std::string_view where, std::string& port) {
    // Splits at the last dot, so an id may contain dots but a port name may not: "door.left.open"
    // is port "open" of unit "door.left".
    size_t dot = endpoint.rfind('.');
    if (dot == std::string_view::npos) {
        Fail(fmt::format("{}: '{}' is not \"unit.port\"", where, endpoint));
    }
    std::string_view id = endpoint.substr(0, dot);
    port = std::string(endpoint.substr(dot + 1));
    for (const auto& unit : graph_->units) {
        if (unit->id() == id) {
            return *unit;
        }
    }
    Fail(fmt::format("{}: no unit '{}'", where, id));
}

void GraphReader::ReadFlow(element connections) {
    simdjson::dom::array list;
    if (connections.get(list)) {
        Fail("'flow' must be an array of [\"unit.output\", \"unit.input\"] pairs");
    }
    size_t position = 0;
    for (element pair : list) {
        std::string where = fmt::format("flow[{}]", position++);
        std::string_view from;
        std::string_view to;
        // Taking an element fails both when the entry is not an array and when it is too short, so
        // one test covers both.
        if (pair.at(0).get(from) || pair.at(1).get(to)) {
            Fail(where + ": a connection is [\"unit.output\", \"unit.input\"]");
        }
        std::string outputName;
        std::string inputName;
        Unit& source = UnitOf(from, where, outputName);
        Unit& target = UnitOf(to, where, inputName);
        int output = ControlIndex(source.controlOutputs_, outputName);
        if (output < 0) {
            FailAt(source, fmt::format("no control output '{}'", outputName));
        }
        int input = ControlIndex(target.controlInputs_, inputName);
        if (input < 0) {
            FailAt(target, fmt::format("no control input '{}'", inputName));
        }
        Unit::Target& next = source.next_[output];
        // A control output leads to one target, since a branch continues along a single path;
        // several outputs may still lead to the same input.
        if (next.unit) {
            FailAt(source, fmt::format("control output '{}' is connected twice", outputName));
        }
        next = {&target, input};
    }
}

void GraphReader::ReadData(element connections) {
    simdjson::dom::array list;
    if (connections.get(list)) {
        Fail("'data' must be an array of [\"unit.output\", \"unit.input\"] pairs");
    }
    size_t position = 0;
    for (element pair : list) {
        std::string where = fmt::format("data[{}]", position++);
        std::string_view from;
        std::string_view to;
        if (pair.at(0).get(from) || pair.at(1).get(to)) {
            Fail(where + ": a connection is [\"unit.output\", \"unit.input\"]");
        }
        std::string outputName;
        std::string inputName;
        Unit& source = UnitOf(from, where, outputName);
        Unit& target = UnitOf(to, where, inputName);
        int output = ValueIndex(source.valueOutputs_, outputName);
        if (output < 0) {
            FailAt(source, fmt::format("no value output '{}'", outputName));
        }
        int input = ValueIndex(target.valueInputs_, inputName);
        if (input < 0) {
            FailAt(target, fmt::format("no value input '{}'", inputName));
        }
        const PortType& wanted = target.valueInputs_[input].type;
        const PortType& given = source.valueOutputs_[output].type;
        if (!Accepts(wanted, given)) {
            FailAt(target, fmt::format("input '{}' takes {}, but '{}' gives {}", inputName,
                                       Describe(wanted), from, Describe(given)));
        }
        Unit::Source& feed = target.sources_[input];
        // The reverse of control connections: an input takes one source, a literal or an output,
        // while one output may feed many inputs.
        if (feed.unit || feed.hasLiteral) {
            FailAt(target, fmt::format("value input '{}' is given twice", inputName));
        }
        // A set unit makes Flow::Pull evaluate this output instead of returning the literal.
        feed.unit = &source;
        feed.output = output;
    }
}

}  // namespace Platform::Graph
