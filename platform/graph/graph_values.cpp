/*
 * Converts engine values and reflected results into the form a graph keeps, so that a stored
 * result does not point into a temporary routine or at a borrowed object that may be destroyed.
 */
#include "platform/graph/graph_values.h"

#include "platform/reflect/convert.h"
#include "platform/tasks/routine.h"

namespace Platform::Graph {

Reflect::Dynamic HeldToDynamic(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::String:
            return Reflect::Dynamic::String(value.asString());
        case Value::Kind::Null:
            // Only a bare null becomes an empty value; a null that still refers to an object goes
            // on to FromValue.
            if (!value.refersToObject()) {
                return {};
            }
            [[fallthrough]];
        default:
            return Reflect::Dynamic::FromValue(value);
    }
}

bool HoldsInt(const Reflect::Dynamic& value) {
    return value.ToValue().kind() == Value::Kind::Int;
}

bool HoldsNumber(const Reflect::Dynamic& value) {
    return value.ToValue().isNumber();
}

void ResultSink::WriteInstance(void* instance, const Reflect::TypeRef& type,
                               Reflect::Lifetime lifetime) {
    if (instance && type.toObject && lifetime == Reflect::Lifetime::Borrowed) {
        writer_.WriteValue(Value::Reference(Ref<Object>(type.toObject(instance))));
        return;
    }
    // The temporary ends with the call, so the routine is moved out of it into a holder that
    // outlives it.
    if (instance && *type.type == typeid(Routine) && lifetime == Reflect::Lifetime::Temporary) {
        auto held = std::make_shared<Routine>(std::move(*static_cast<Routine*>(instance)));
        writer_.WriteShared(std::move(held), type);
        return;
    }
    // Other instances, null ones included, go to the writer unchanged.
    writer_.WriteInstance(instance, type, lifetime);
}

}  // namespace Platform::Graph
