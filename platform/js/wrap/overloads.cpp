/*
 * Picks the C++ overload a script call runs. IndexOverloads prepares tables by parameter count;
 * ChooseOverload returns the only overload of a count at once and otherwise asks
 * ChooseAmongOverloads, which tries the candidates in order with Accepts. Accepts judges the kind
 * of a script value without converting it, so a chosen overload can still fail when its arguments
 * are read.
 */
#include "platform/js/wrap/overloads.h"

#include <fmt/format.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/MapAndSet.h>

#include <string>

#include "platform/js/convert.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/containers.h"
#include "platform/js/wrap/instances.h"
#include "platform/js/wrap/vectors.h"

namespace Platform::Js::Wrap {

using Reflect::TypeKind;
using Reflect::TypeRef;

namespace {

// The registered type an instance held by `type` (through optionals) is, or nullptr.
const Reflect::TypeInfo* InstanceTypeOf(const TypeRef& type, const Reflect::Registry& registry) {
    const TypeRef* t = &type;
    while (t->kind == TypeKind::Optional) {
        t = t->element;
    }
    bool instance = t->kind == TypeKind::Instance || t->kind == TypeKind::Shared;
    // Null for a type the registry does not know, which leaves AcceptsInstance with exact type
    // matches only.
    return instance ? registry.Find(*t) : nullptr;
}

bool IsArray(JSContext* cx, JS::HandleValue value) {
    bool isArray = false;
    if (!JS::IsArrayObject(cx, value, &isArray)) {
        // This is only a test, so a failure counts as "no array"; an exception left pending would
        // surface later in a call that goes on.
        JS_ClearPendingException(cx);
        return false;
    }
    return isArray;
}

// The live container `object` stands for, if any; a destroyed holder counts as accepted (the
// call then reports it).
bool LiveKind(JSObject* object, TypeKind& kind) {
    Containers::Live live;
    try {
        if (!Containers::Find(object, live)) {
            return false;
        }
        // `kind` is written only when the result is true, so callers must check the result before
        // using it.
        kind = live.type->kind;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool AcceptsInstance(const TypeRef& type, JS::HandleValue value,
                     const Reflect::TypeInfo* instance) {
    // Null and undefined fit a shared object, and an instance passed by pointer or handle; an
    // instance passed any other way needs a real object.
    if (value.isNullOrUndefined()) {
        return type.kind != TypeKind::Instance || type.passing == Reflect::Passing::Pointer ||
               type.passing == Reflect::Passing::Handle;
    }
    InstanceRecord* record = value.isObject() ? RecordOf(&value.toObject()) : nullptr;
    if (!record || !record->type) {
        return false;
    }
    // An exact match needs no registry entry, so opaque wrappers can pass here. Accepting a
    // derived type takes registered information on both sides.
    if (*record->type->type == *type.type) {
        return true;
    }
    return instance && record->info && record->info->IsDerivedFrom(*instance);
}

std::string ArgumentTypes(JSContext* cx, const JS::CallArgs& args) {
    std::string text;
    for (unsigned i = 0; i < args.length(); ++i) {
        text += (i ? ", " : "") + std::string(TypeName(cx, args[i]));
    }
    return text;
}

// Lists the counts that have overloads: with overloads of 1 and 3 parameters the text is "1 or 3",
// the empty slots 0 and 2 being skipped.
std::string Counts(const OperationData& operation) {
    std::string text;
    for (size_t count = 0; count < operation.byCount.size(); ++count) {
        if (!operation.byCount[count].empty()) {
            text += (text.empty() ? "" : " or ") + std::to_string(count);
        }
    }
    return text;
}

}  // namespace

// Overloads with 1, 2 and 2 parameters give `byCount` {{}, {0}, {1, 2}} and `onlyByCount` {null,
// first, null}. Run it once per operation, as a second run would append every index again. The
// tables point into the overload vector, which must not reallocate afterwards.
void IndexOverloads(OperationData& operation, const Reflect::Registry& registry) {
    const std::vector<Reflect::Overload>& overloads = *operation.overloads;
    for (size_t i = 0; i < overloads.size(); ++i) {
        size_t count = overloads[i].parameters.size();
        if (operation.byCount.size() <= count) {
            operation.byCount.resize(count + 1);
        }
        operation.byCount[count].push_back(i);
        if (operation.onlyByCount.size() <= count) {
            operation.onlyByCount.resize(count + 1);
        }
        // A second overload with the same count resets the shortcut to null, which sends such
        // calls to ChooseAmongOverloads.
        operation.onlyByCount[count] =
            operation.byCount[count].size() == 1 ? &overloads[i] : nullptr;
        // One row is added per overload, empty or not, so that a row's index equals the overload's
        // index.
        std::vector<const Reflect::TypeInfo*>& types = operation.instanceTypes.emplace_back();
        for (const Reflect::Parameter& parameter : overloads[i].parameters) {
            types.push_back(InstanceTypeOf(*parameter.type, registry));
        }
    }
}

bool Accepts(JSContext* cx, const TypeRef& type, JS::HandleValue value,
             const Reflect::TypeInfo* instance) {
    JSObject* object = value.isObject() ? &value.toObject() : nullptr;
    TypeKind live = TypeKind::Void;
    switch (type.kind) {
        case TypeKind::Void:
            return false;
        case TypeKind::Bool:
            return value.isBoolean();
        // Integers, floats and enums are all numbers to a script and cannot be told apart here:
        // 3.5 is accepted for an Int too. Between such overloads the earlier one wins.
        case TypeKind::Int:
        case TypeKind::Float:
        case TypeKind::Enum:
            return value.isNumber();
        case TypeKind::String:
            return value.isString();
        // The number of components is not compared, so overloads that differ only in vector size
        // are not separated here.
        case TypeKind::Vector:
        case TypeKind::Quaternion: {
            glm::vec4 ignored;
            return object && Vectors::Read(object, ignored);
        }
        // Takes nearly everything, null and objects included, so an overload with such a parameter
        // hides later ones of the same count that differ only there.
        case TypeKind::Value:
            return !value.isSymbol() && !value.isBigInt();
        case TypeKind::Instance:
        case TypeKind::Shared:
            return AcceptsInstance(type, value, instance);
        case TypeKind::Task:
            return value.isNullOrUndefined();
        // Both take an array, whose length and elements are not looked at; only a list also takes
        // a live list wrapper.
        case TypeKind::List:
        case TypeKind::Pair: {
            return object &&
                   (IsArray(cx, value) || (type.kind == TypeKind::List && LiveKind(object, live) &&
                                           live == TypeKind::List));
        }
        case TypeKind::Map: {
            if (!object) {
                return false;
            }
            glm::vec4 ignored;
            // A live container settles the matter by its own kind. Any other object counts as a
            // map unless it is something other parameter kinds take: an array, an instance
            // wrapper, a vector or a function.
            if (LiveKind(object, live)) {
                return live == TypeKind::Map;
            }
            return !IsArray(cx, value) && !RecordOf(object) && !Vectors::Read(object, ignored) &&
                   !JS::IsCallable(object);
        }
        case TypeKind::Optional:
            // `instance` is passed on unchanged because InstanceTypeOf already looked through the
            // optionals.
            return value.isNullOrUndefined() || Accepts(cx, *type.element, value, instance);
        case TypeKind::Delegate:
        case TypeKind::Function:
            return value.isNullOrUndefined() || (object && JS::IsCallable(object));
        case TypeKind::Bytes:
            return value.isNullOrUndefined() || (object && JS::IsArrayBufferObject(object));
    }
    return false;
}

const Reflect::Overload* ChooseAmongOverloads(JSContext* cx, const JS::CallArgs& args,
                                              const OperationData& operation) {
    size_t count = args.length();
    const std::vector<Reflect::Overload>& overloads = *operation.overloads;
    if (count < operation.byCount.size() && !operation.byCount[count].empty()) {
        const std::vector<size_t>& candidates = operation.byCount[count];
        // Candidates keep their declaration order and the first full match wins; there is no
        // ranking. For overloads (Int) and (String) called with a string, the first refuses and
        // the second is taken.
        for (size_t candidate : candidates) {
            const Reflect::Overload& overload = overloads[candidate];
            bool all = true;
            for (size_t i = 0; all && i < count; ++i) {
                all = Accepts(cx, *overload.parameters[i].type, args[i],
                              operation.instanceTypes[candidate][i]);
            }
            if (all) {
                return &overload;
            }
        }
        ThrowInvalidArguments(cx, operation.name,
                              fmt::format("no overload takes ({})", ArgumentTypes(cx, args)));
        return nullptr;
    }
    // Reached when no overload has this count: overloads of 1 and 3 parameters called with two
    // arguments report "it takes 1 or 3 arguments, not 2".
    ThrowInvalidArguments(cx, operation.name,
                          fmt::format("it takes {} arguments, not {}", Counts(operation), count));
    return nullptr;
}

}  // namespace Platform::Js::Wrap
