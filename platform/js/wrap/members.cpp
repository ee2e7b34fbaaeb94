/*
 * Runs the members of wrapped types when scripts read, write, call or construct them. A native
 * function takes its member data from reserved slot 0; accessors and methods then turn `this` into
 * a pointer to the owner type with SelfOf, and values cross the language border through
 * ScriptSource and ScriptSink. Methods and constructors share Invoke, which has ChooseOverload
 * pick the C++ target. Guarded turns the C++ exceptions of these paths into script ones. The New*
 * functions at the end pair a native with the data it expects and store only a pointer, so the
 * data must outlive the function object.
 */
#include "platform/js/wrap/members.h"

#include <fmt/format.h>
#include <jsfriendapi.h>

#include "platform/js/convert.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/containers.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/overloads.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/js/wrap/script_source.h"

namespace Platform::Js::Wrap {

using Reflect::TypeKind;

namespace {

// The cast is unchecked, so `Data` must be the type the matching New* function stored. The slot
// was filled from a MemberData pointer, which works only while that base sits at the start of
// `Data`. Call this before setting the return value: the engine keeps the callee and the return
// value in the same place.
template <class Data>
const Data& DataOf(const JS::CallArgs& args) {
    return *static_cast<const Data*>(js::GetFunctionNativeReserved(&args.callee(), 0).toPrivate());
}

// `this` as a pointer to the member's owner, with its record; both stay null for a static
// member (no owner). False with a TypeError pending when `this` is no wrapper of the owner;
// ObjectDestroyedError when its engine object was destroyed.
template <class Data>
bool SelfOf(JSContext* cx, const JS::CallArgs& args, const Data& data, void*& self,
            InstanceRecord*& record) {
    self = nullptr;
    record = nullptr;
    if (!data.owner) {
        return true;
    }
    const Reflect::TypeInfo& owner = *data.owner;
    JS::HandleValue thisv = args.thisv();
    record = thisv.isObject() ? RecordOf(&thisv.toObject()) : nullptr;
    // An opaque wrapper has no `info`, so `self` stays null and the call ends in the TypeError
    // below. Life is tested before Upcast so that the pointer of a destroyed object is not used.
    // The failure is a C++ throw, which is why SelfOf has to run inside Guarded.
    if (record && record->info) {
        if (!record->alive()) {
            throw ObjectDestroyedError(record->typeName());
        }
        self = record->info == &owner ? record->instance
                                      : record->info->Upcast(record->instance, owner);
    }
    if (!self) {
        return ThrowTypeError(cx, fmt::format("{} called on something that is not a {}", data.name,
                                              owner.scriptName));
    }
    return true;
}

// A list or map type that lacks its `list` or `map` operations is not live; GetMember then reads
// it through the field's `get` like other values.
bool IsLive(const Reflect::TypeRef& type) {
    return (type.kind == TypeKind::List && type.list) || (type.kind == TypeKind::Map && type.map);
}

// Runs `body`; a mismatched argument becomes "invalid arguments to <name>: ...", any other
// failure a script exception.
template <class Body>
bool Guarded(JSContext* cx, const std::string& name, Body&& body) {
    // ConversionError has to be caught first, or the general handler would take it and the message
    // would lose the member's name. A false result from `body` means a script exception is already
    // pending and passes through unchanged.
    try {
        return body();
    } catch (const ConversionError& error) {
        return ThrowInvalidArguments(cx, name, error.what());
    } catch (...) {
        return ThrowCaught(cx);
    }
}

bool GetMember(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const AccessorData& data = DataOf<AccessorData>(args);
    return Guarded(cx, data.name, [&] {
        void* self;
        InstanceRecord* record;
        if (!SelfOf(cx, args, data, self, record)) {
            return false;
        }
        // Anchor holds a handle, so the wrapper needs a root that outlives it. For a static member
        // both the wrapper and the record are null.
        JS::RootedObject wrapper(cx, record ? &args.thisv().toObject() : nullptr);
        Anchor anchor{wrapper, record};
        // Only fields are wrapped in place, by their address inside the owner, so a script works
        // on the field itself. A property has no address to offer and goes through its accessor
        // below.
        if (data.field && IsLive(*data.field->type)) {
            data.binding->containers().Wrap(data.field->address(self), *data.field->type, data.name,
                                            anchor, args.rval());
            return true;
        }
        // With the anchor, a part borrowed from this object can keep the owner's wrapper alive and
        // share its life bound. Static members have no owner to anchor to.
        ScriptSink sink(data.binding->core(), data.binding, args.rval(),
                        record ? &anchor : nullptr);
        (data.field ? data.field->get : data.property->get)(self, sink);
        return true;
    });
}

bool SetMember(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const AccessorData& data = DataOf<AccessorData>(args);
    return Guarded(cx, data.name, [&] {
        void* self;
        InstanceRecord* record;
        if (!SelfOf(cx, args, data, self, record)) {
            return false;
        }
        const Reflect::TypeRef* type = data.field ? data.field->type : data.property->type;
        // `args.get(0)` gives undefined when the setter is called without an argument, where
        // `args[0]` would read past the end.
        ScriptSource value(data.binding->core(), data.binding, args.get(0), type);
        (data.field ? data.field->set : data.property->set)(self, value);
        args.rval().setUndefined();
        return true;
    });
}

// Shared by methods and constructors; `self` is null for static methods and for constructors. The
// overload pulls its arguments from `arguments` and writes its result straight into the return
// value. The sink gets no anchor here, unlike the one in GetMember.
bool Invoke(JSContext* cx, const JS::CallArgs& args, const OperationData& data, void* self) {
    const Reflect::Overload* overload = ChooseOverload(cx, args, data);
    if (!overload) {
        return false;
    }
    EnvCore& core = data.binding->core();
    CallArguments arguments(core, data.binding, args, overload->parameters);
    ScriptSink result(core, data.binding, args.rval());
    overload->invoke(self, arguments, result);
    // The return value starts out as the callee, so without this a void call would hand the
    // function itself back to the script.
    if (overload->result->kind == TypeKind::Void) {
        args.rval().setUndefined();
    }
    return true;
}

bool CallMember(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const OperationData& data = DataOf<OperationData>(args);
    return Guarded(cx, data.name, [&] {
        void* self;
        InstanceRecord* record;
        if (!SelfOf(cx, args, data, self, record)) {
            return false;
        }
        return Invoke(cx, args, data, self);
    });
}

// `this` is not used: the object `new` yields is the one the chosen overload writes as its result.
bool Construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const OperationData& data = DataOf<OperationData>(args);
    if (!args.isConstructing()) {
        return ThrowTypeError(
            cx, fmt::format("class constructor {} cannot be invoked without 'new'", data.name));
    }
    // Without this check an empty overload list would reach the argument count message with no
    // counts to name.
    if (data.overloads->empty()) {
        return ThrowTypeError(cx, fmt::format("{} has no public constructor", data.name));
    }
    return Guarded(cx, data.name, [&] { return Invoke(cx, args, data, nullptr); });
}

bool GetNested(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const NestedData& data = DataOf<NestedData>(args);
    JSObject* nested = data.binding->ClassObject(*data.type);
    if (!nested) {
        // Relies on ClassObject having left an exception pending.
        return false;
    }
    args.rval().setObject(*nested);
    return true;
}

JSObject* NewMemberFunction(JSContext* cx, JSNative native, unsigned argCount, unsigned flags,
                            const char* name, const MemberData& data) {
    JSFunction* function = js::NewFunctionWithReserved(cx, native, argCount, flags, name);
    if (!function) {
        return nullptr;
    }
    JSObject* object = JS_GetFunctionObject(function);
    // The collector neither traces nor frees a private value. The const_cast is there because
    // PrivateValue takes a non-const pointer; DataOf gives the data back as const.
    js::SetFunctionNativeReserved(object, 0, JS::PrivateValue(const_cast<MemberData*>(&data)));
    return object;
}

// The result becomes the function's script-visible `length`. `byCount` has a slot for each count
// from 0 to the largest, so overloads of 1 and 3 parameters give size 4 and length 3.
// IndexOverloads must have run before.
unsigned MostParameters(const OperationData& data) {
    return data.byCount.empty() ? 0 : static_cast<unsigned>(data.byCount.size() - 1);
}

}  // namespace

JSObject* NewGetter(JSContext* cx, const AccessorData& data, const char* name) {
    return NewMemberFunction(cx, &GetMember, 0, 0, name, data);
}

JSObject* NewSetter(JSContext* cx, const AccessorData& data, const char* name) {
    return NewMemberFunction(cx, &SetMember, 1, 0, name, data);
}

JSObject* NewOperation(JSContext* cx, const OperationData& data, const char* name) {
    return NewMemberFunction(cx, &CallMember, MostParameters(data), 0, name, data);
}

// JSFUN_CONSTRUCTOR is what lets the engine accept `new` on the function; plain calls still arrive
// and are refused in Construct.
JSObject* NewConstructor(JSContext* cx, const OperationData& data, const char* name) {
    return NewMemberFunction(cx, &Construct, MostParameters(data), JSFUN_CONSTRUCTOR, name, data);
}

JSObject* NewNestedGetter(JSContext* cx, const NestedData& data, const char* name) {
    return NewMemberFunction(cx, &GetNested, 0, 0, name, data);
}

}  // namespace Platform::Js::Wrap
