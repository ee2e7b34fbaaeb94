/*
 * Maps reflected C++ types to the coarser kinds that graph ports use, decides which kinds may be
 * connected and names them for messages. From builds the port type, Accepts compares two of them,
 * and Any is the way out wherever the kind is not known.
 */
#include "platform/graph/port_type.h"

namespace Platform::Graph {

using Reflect::TypeKind;

PortType PortType::From(const Reflect::TypeRef& type, const Reflect::Registry& registry) {
    const Reflect::TypeRef* t = &type;
    // Loops because optionals can nest: an optional of an optional int is still an Int port.
    while (t->kind == TypeKind::Optional) {
        t = t->element;
    }
    switch (t->kind) {
        case TypeKind::Bool:
            return Of(Kind::Bool);
        case TypeKind::Int:
        case TypeKind::Enum:
            return Of(Kind::Int);
        case TypeKind::Float:
            return Of(Kind::Float);
        case TypeKind::String:
            return Of(Kind::String);
        case TypeKind::Vector:
        case TypeKind::Quaternion:
            return Of(Kind::Vector);
        case TypeKind::List:
        case TypeKind::Bytes:
            return Of(Kind::List);
        case TypeKind::Instance:
        case TypeKind::Shared:
            // Find may know no such type; the null instance then makes Accepts skip the
            // inheritance check.
            return {Kind::Instance, registry.Find(*t)};
        default:
            return Any();
    }
}

bool Accepts(const PortType& to, const PortType& from) {
    using Kind = PortType::Kind;
    if (to.kind == Kind::Any || from.kind == Kind::Any) {
        return true;
    }
    bool toNumber = to.kind == Kind::Int || to.kind == Kind::Float;
    bool fromNumber = from.kind == Kind::Int || from.kind == Kind::Float;
    // Int and Float mix in both directions, but a number never meets another kind: Bool into Int
    // is refused.
    if (toNumber || fromNumber) {
        return toNumber && fromNumber;
    }
    if (to.kind != from.kind) {
        return false;
    }
    // Only a derived type fits a base port, not the reverse. If either type is unknown, the
    // connection is allowed.
    if (to.kind == Kind::Instance && to.instance && from.instance) {
        return from.instance->IsDerivedFrom(*to.instance);
    }
    return true;
}

std::string Describe(const PortType& type) {
    switch (type.kind) {
        case PortType::Kind::Any:
            return "any";
        case PortType::Kind::Bool:
            return "bool";
        case PortType::Kind::Int:
            return "int";
        case PortType::Kind::Float:
            return "float";
        case PortType::Kind::String:
            return "string";
        case PortType::Kind::Vector:
            return "vector";
        case PortType::Kind::List:
            return "list";
        case PortType::Kind::Instance:
            return type.instance ? type.instance->fullName : "instance";
    }
    return "any";
}

}  // namespace Platform::Graph
