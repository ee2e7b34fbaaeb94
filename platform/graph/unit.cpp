/*
 * Supplies the typed readers for a unit's JSON settings and the default behaviour of units. Define
 * calls the readers and the Add functions; a setting of the wrong type becomes a UnitError, while
 * an absent one gives a fallback, an empty optional or, for String, an error.
 */
#include "platform/graph/unit.h"

#include <fmt/format.h>

#include "platform/graph/flow.h"

namespace Platform::Graph {

std::string UnitSettings::String(std::string_view key) const {
    std::optional<std::string> value = OptionalString(key);
    if (!value) {
        throw UnitError(fmt::format("needs a string '{}'", key));
    }
    return *value;
}

std::optional<std::string> UnitSettings::OptionalString(std::string_view key) const {
    auto member = unit_[key];
    // Only a failed lookup counts as absent. A key written as null is present, so it fails the
    // type check below and throws.
    if (member.error()) {
        return std::nullopt;
    }
    std::string_view text;
    if (member.get(text)) {
        throw UnitError(fmt::format("'{}' must be a string", key));
    }
    return std::string(text);
}

int UnitSettings::Int(std::string_view key, int fallback) const {
    auto member = unit_[key];
    if (member.error()) {
        return fallback;
    }
    int64_t value = 0;
    // The range test comes before the cast: 3000000000 fits int64_t but would not survive
    // narrowing to int, so it throws.
    if (member.get(value) || value < INT32_MIN || value > INT32_MAX) {
        throw UnitError(fmt::format("'{}' must be an integer", key));
    }
    return static_cast<int>(value);
}

bool UnitSettings::Bool(std::string_view key, bool fallback) const {
    auto member = unit_[key];
    if (member.error()) {
        return fallback;
    }
    bool value = false;
    if (member.get(value)) {
        throw UnitError(fmt::format("'{}' must be true or false", key));
    }
    return value;
}

Step Unit::Enter(Flow& flow, int input) {
    (void)flow;
    (void)input;
    return Step::End();
}

Step Unit::Resume(Flow& flow, int state) {
    (void)flow;
    (void)state;
    return Step::End();
}

const Reflect::Dynamic& Unit::Evaluate(Flow& flow, int output, Reflect::Dynamic& scratch) const {
    (void)scratch;
    // Suits units that call Store in Enter; those that compute on demand override this.
    return flow.Stored(*this, output);
}

int Unit::AddControlInput(std::string name) {
    controlInputs_.push_back(std::move(name));
    // The index is the position in the list, so the order of Add calls in Define fixes the numbers
    // used with Pull, Store and Step::Go.
    return static_cast<int>(controlInputs_.size()) - 1;
}

int Unit::AddControlOutput(std::string name) {
    controlOutputs_.push_back(std::move(name));
    return static_cast<int>(controlOutputs_.size()) - 1;
}

int Unit::AddValueInput(std::string name, PortType type) {
    valueInputs_.push_back({std::move(name), type});
    return static_cast<int>(valueInputs_.size()) - 1;
}

int Unit::AddValueOutput(std::string name, PortType type) {
    valueOutputs_.push_back({std::move(name), type});
    return static_cast<int>(valueOutputs_.size()) - 1;
}

}  // namespace Platform::Graph
