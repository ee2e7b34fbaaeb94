#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/reflect/markers.h"

namespace Platform::Graph {

// The type a graph variable holds. `Any` takes every value; `Float` also takes integers.
enum class VariableType { Any, Bool, Int, Float, String, Object };

// "any", "bool", "int", "float", "string", "object".
const char* VariableTypeName(VariableType type);
std::optional<VariableType> ParseVariableType(std::string_view name);
// The type a value of this kind is declared with when it defines a variable by being set.
VariableType TypeOfValue(const Value& value);
// True when a variable of `type` may hold `value` (null fits only Any and Object).
bool Fits(VariableType type, const Value& value);

// A declaration as documents write it: the name, the type's name and the initial value.
struct VariableDeclaration {
    std::string name;
    std::string type = "any";
    Value value;
};

// Named, typed values: the variables of a graph, of a scene object or of a scene. Names keep
// the order in which they were first defined. Main thread only.
class Variables {
  public:
    // Defines (or redefines) `name` with `type` and `value`. Throws std::invalid_argument when
    // the value does not fit the type.
    void Declare(const std::string& name, VariableType type, Value value) {
        Assign(name, type, std::move(value));
    }
    // Declares each entry; an unknown type name or a value that does not fit throws
    // std::invalid_argument naming the variable.
    void DeclareAll(const std::vector<VariableDeclaration>& declarations);

    bool IsDefined(std::string_view name) const;
    // The position of `name` among the variables, or -1: a hint for the Get and Set below,
    // which then find it without a search while the variables keep their order (a stale hint
    // only costs the search).
    QUORVEL_HIDDEN int IndexOf(std::string_view name) const;
    // The type of a defined variable; throws std::out_of_range for an undefined one.
    VariableType TypeOf(std::string_view name) const;
    // The value of `name`; throws std::out_of_range naming it when it is not defined.
    const Value& Get(std::string_view name) const;
    QUORVEL_HIDDEN const Value& Get(std::string_view name, int hint) const;
    // The value as an int, a float (single precision) or a bool; throws std::out_of_range when
    // undefined and std::invalid_argument when it holds another kind of value.
    int GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // Sets `name`; an undefined name is defined with the type of the value. A value that does
    // not fit the declared type throws std::invalid_argument naming the variable and the type.
    // Returns the value as stored (a float variable keeps single precision), valid until the
    // variables change.
    const Value& Set(const std::string& name, Value value);
    QUORVEL_HIDDEN const Value& Set(const std::string& name, Value value, int hint);
    // Removes `name`; false when it was not defined.
    bool Remove(std::string_view name);
    void Clear();

    // The names in the order they were first defined.
    std::vector<std::string> Names() const;
    int count() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        std::string name;
        VariableType type = VariableType::Any;
        Value value;
    };
    Entry& Assign(const std::string& name, VariableType type, Value value);
    const Entry* Find(std::string_view name) const;
    // The entry at `hint` when it is `name`'s, else nullptr. Names are short: compared here
    // rather than through a library call.
    const Entry* At(std::string_view name, int hint) const {
        if (hint < 0 || static_cast<size_t>(hint) >= entries_.size()) {
            return nullptr;
        }
        const Entry& entry = entries_[static_cast<size_t>(hint)];
        if (entry.name.size() != name.size()) {
            return nullptr;
        }
        for (size_t i = 0; i < name.size(); ++i) {
            if (entry.name[i] != name[i]) {
                return nullptr;
            }
        }
        return &entry;
    }
    Entry* Find(std::string_view name);
    const Entry& Require(std::string_view name) const;

    std::vector<Entry> entries_;
};

}  // namespace Platform::Graph
