/*
 * Keeps typed variables in one vector, in order of first definition, and finds them by a linear
 * search on the name. Declaring replaces an existing variable's type along with its value, whereas
 * setting checks against the type already there. Both pass through Fits and StoreChecked before a
 * variable changes, so a rejected value leaves the old one in place. References returned here
 * point into the vector, so adding or removing a variable can leave them dangling.
 */
#include "platform/graph/variables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/checked.h"

namespace Platform::Graph {

namespace {

struct TypeName {
    VariableType type;
    const char* name;
};

// Read in both directions, by VariableTypeName and ParseVariableType; a type without a row here
// could not be parsed and would be named "any".
constexpr TypeName kTypeNames[] = {
    {VariableType::Any, "any"},       {VariableType::Bool, "bool"},
    {VariableType::Int, "int"},       {VariableType::Float, "float"},
    {VariableType::String, "string"}, {VariableType::Object, "object"},
};

}  // namespace

const char* VariableTypeName(VariableType type) {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "any";
}

std::optional<VariableType> ParseVariableType(std::string_view name) {
    for (const TypeName& entry : kTypeNames) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    return std::nullopt;
}

// Kinds without a case of their own, null among them, define an Any variable, which later takes
// every value. A variable first set to the int 1 becomes Int and from then on rejects 2.5.
VariableType TypeOfValue(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Bool:
            return VariableType::Bool;
        case Value::Kind::Int:
            return VariableType::Int;
        case Value::Kind::Number:
            return VariableType::Float;
        case Value::Kind::String:
            return VariableType::String;
        case Value::Kind::Object:
            return VariableType::Object;
        default:
            return VariableType::Any;
    }
}

bool Fits(VariableType type, const Value& value) {
    Value::Kind kind = value.kind();
    switch (type) {
        case VariableType::Any:
            return true;
        case VariableType::Bool:
            return kind == Value::Kind::Bool;
        // The kind decides, not the amount: a value of kind Number does not fit an Int variable
        // even when it is whole.
        case VariableType::Int:
            return kind == Value::Kind::Int;
        case VariableType::Float:
            // A finite number beyond the single-precision range would turn into an infinity.
            return value.isNumber() && FitsFloat(value.asNumber());
        case VariableType::String:
            return kind == Value::Kind::String;
        case VariableType::Object:
            return kind == Value::Kind::Object || kind == Value::Kind::Boxed ||
                   kind == Value::Kind::Null;
    }
    return false;
}

namespace {

// Puts `value` in `slot` as a variable of `type` holds it; throws when it does not fit.
void StoreChecked(const std::string& name, VariableType type, Value& slot, Value&& value) {
    // Checked before the slot is touched and before the move, since the message still needs the
    // value.
    if (!Fits(type, value)) {
        throw std::invalid_argument(fmt::format("variable '{}' is {}; it cannot hold {}", name,
                                                VariableTypeName(type), value.ToString()));
    }
    if (type == VariableType::Float) {
        // Rounded on the way in, so later reads see what single precision can hold: the int
        // 16777217 is kept as 16777216.
        slot = Value(static_cast<float>(value.asNumber()));
    } else {
        slot = std::move(value);
    }
}

}  // namespace

Variables::Entry& Variables::Assign(const std::string& name, VariableType type, Value value) {
    // A temporary receives the checked value first, so a misfit throws before an existing entry
    // changes its type or a new one is appended.
    Value checked;
    StoreChecked(name, type, checked, std::move(value));
    if (Entry* entry = Find(name)) {
        // Redefining in place keeps the entry's index, so hints to it still match.
        entry->type = type;
        entry->value = std::move(checked);
        return *entry;
    }
    return entries_.emplace_back(Entry{name, type, std::move(checked)});
}

// Entries are declared one by one, so those before a failing one stay declared. A name listed
// twice ends up with the later type and value at its first position.
void Variables::DeclareAll(const std::vector<VariableDeclaration>& declarations) {
    for (const VariableDeclaration& declaration : declarations) {
        std::optional<VariableType> type = ParseVariableType(declaration.type);
        if (!type) {
            throw std::invalid_argument(
                fmt::format("variable '{}': unknown type '{}' (any, bool, int, float, string or "
                            "object)",
                            declaration.name, declaration.type));
        }
        Declare(declaration.name, *type, declaration.value);
    }
}

bool Variables::IsDefined(std::string_view name) const {
    return Find(name) != nullptr;
}

VariableType Variables::TypeOf(std::string_view name) const {
    return Require(name).type;
}

int Variables::IndexOf(std::string_view name) const {
    const Entry* entry = Find(name);
    // Vector elements are contiguous, so the pointer difference is the index.
    return entry ? static_cast<int>(entry - entries_.data()) : -1;
}

const Value& Variables::Get(std::string_view name) const {
    return Require(name).value;
}

const Value& Variables::Get(std::string_view name, int hint) const {
    const Entry* entry = At(name, hint);
    return entry ? entry->value : Get(name);
}

int Variables::GetInt(std::string_view name) const {
    const Value& value = Get(name);
    // The kind must be Int, so a Number is refused even when it is whole; GetFloat accepts both.
    if (value.kind() != Value::Kind::Int) {
        throw std::invalid_argument(
            fmt::format("variable '{}' holds {}, not an int", name, value.ToString()));
    }
    return value.asInt();
}

float Variables::GetFloat(std::string_view name) const {
    const Value& value = Get(name);
    if (!value.isNumber()) {
        throw std::invalid_argument(
            fmt::format("variable '{}' holds {}, not a number", name, value.ToString()));
    }
    return static_cast<float>(value.asNumber());
}

bool Variables::GetBool(std::string_view name) const {
    const Value& value = Get(name);
    if (value.kind() != Value::Kind::Bool) {
        throw std::invalid_argument(
            fmt::format("variable '{}' holds {}, not a bool", name, value.ToString()));
    }
    return value.asBool();
}

const Value& Variables::Set(const std::string& name, Value value) {
    Entry* entry = Find(name);
    if (!entry) {
        // Read in its own statement: within the call, the move into the by-value parameter could
        // happen before TypeOfValue looks at the value.
        const auto type = TypeOfValue(value);
        return Assign(name, type, std::move(value)).value;
    }
    StoreChecked(name, entry->type, entry->value, std::move(value));
    return entry->value;
}

const Value& Variables::Set(const std::string& name, Value value, int hint) {
    // At is const so that Get can use it. This method is not const, so the entry may be written
    // through the cast pointer.
    auto* entry = const_cast<Entry*>(At(name, hint));
    if (!entry) {
        return Set(name, std::move(value));
    }
    StoreChecked(name, entry->type, entry->value, std::move(value));
    return entry->value;
}

bool Variables::Remove(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    if (it == entries_.end()) {
        return false;
    }
    // Later entries move down one place. After removing the first of a, b and c, a hint of 1 for b
    // lands on c, fails the name comparison in At and leads to a search.
    entries_.erase(it);
    return true;
}

void Variables::Clear() {
    entries_.clear();
}

std::vector<std::string> Variables::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        names.push_back(entry.name);
    }
    return names;
}

const Variables::Entry* Variables::Find(std::string_view name) const {
    // Names are unique, because Assign appends only after Find comes back empty, so the first
    // match is the sole one.
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

Variables::Entry* Variables::Find(std::string_view name) {
    return const_cast<Entry*>(static_cast<const Variables*>(this)->Find(name));
}

const Variables::Entry& Variables::Require(std::string_view name) const {
    const Entry* entry = Find(name);
    if (!entry) {
        throw std::out_of_range(fmt::format("no variable '{}' is defined", name));
    }
    return *entry;
}

}  // namespace Platform::Graph
