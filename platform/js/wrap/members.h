#pragma once

#include <jsapi.h>

#include <string>
#include <vector>

#include "platform/js/wrap/binding.h"
#include "platform/reflect/type_info.h"

namespace Platform::Js::Wrap {

// The member data a member's function finds in its reserved slot, kept by the binding. `name`
// ("Fixture.Hero.health") is what messages say; `owner` is the type `this` must be (a base or
// an interface of it does not do), nullptr for static members.
struct AccessorData : MemberData {
    Binding* binding = nullptr;
    const Reflect::TypeInfo* owner = nullptr;
    std::string name;
    const Reflect::Field* field = nullptr;        // a field, or
    const Reflect::Property* property = nullptr;  // a property
};

struct OperationData : MemberData {
    Binding* binding = nullptr;
    const Reflect::TypeInfo* owner = nullptr;
    std::string name;
    const std::vector<Reflect::Overload>* overloads = nullptr;
    bool constructor = false;
    // Overload indices by argument count, the overload when it is the only one of its count,
    // and per overload the registered type each instance parameter wants (nullptr for other
    // parameters), for choosing between overloads.
    std::vector<std::vector<size_t>> byCount;
    std::vector<const Reflect::Overload*> onlyByCount;
    std::vector<std::vector<const Reflect::TypeInfo*>> instanceTypes;
};

struct NestedData : MemberData {
    Binding* binding = nullptr;
    const Reflect::TypeInfo* type = nullptr;
};

// The function objects that run members; nullptr with a pending exception on failure.
//   getter: a field reads as its value (a list or map field as its live wrapper), a property
//     through its accessor; setter: writes the one argument;
//   operation: chooses the overload by argument count and types, calls it, returns its result;
//   constructor: `new` runs the constructor overloads, a plain call is a TypeError;
//   nested getter: the class object of a nested type, built on first access.
JSObject* NewGetter(JSContext* cx, const AccessorData& data, const char* name);
JSObject* NewSetter(JSContext* cx, const AccessorData& data, const char* name);
JSObject* NewOperation(JSContext* cx, const OperationData& data, const char* name);
JSObject* NewConstructor(JSContext* cx, const OperationData& data, const char* name);
JSObject* NewNestedGetter(JSContext* cx, const NestedData& data, const char* name);

}  // namespace Platform::Js::Wrap
