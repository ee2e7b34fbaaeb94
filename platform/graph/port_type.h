#pragma once

#include <string>

#include "platform/reflect/registry.h"
#include "platform/reflect/type_ref.h"

namespace Platform::Graph {

// What a value port carries, as far as the graph knows when it loads. `Any` is checked only
// when the value arrives.
struct PortType {
    enum class Kind { Any, Bool, Int, Float, String, Vector, Instance, List };
    Kind kind = Kind::Any;
    const Reflect::TypeInfo* instance = nullptr;  // Instance: the registered type, if known

    static PortType Any() { return {}; }
    static PortType Of(Kind kind) { return {kind, nullptr}; }
    // The port type of a reflected C++ type (optionals by their element; void is Any).
    static PortType From(const Reflect::TypeRef& type, const Reflect::Registry& registry);
};

// True when a value of `from` may flow into a port of `to`: Any on either side, numbers into
// numbers, an instance into the same type or one of its bases.
bool Accepts(const PortType& to, const PortType& from);
// "int", "Platform::Entity", "any"...
std::string Describe(const PortType& type);

}  // namespace Platform::Graph
