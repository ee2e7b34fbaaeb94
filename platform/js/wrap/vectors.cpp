/*
 * Makes script vectors as objects that keep one component per reserved slot, under a JSClass per
 * dimension that doubles as the type check. Build creates a dimension's prototype and constructor
 * on first use; Write and Construct then both go through NewVector with that prototype. The
 * accessors and constructors are shared native functions told apart by values in their own
 * reserved slots. The per-dimension tables are indexed by dimension minus 2.
 */
#include "platform/js/wrap/vectors.h"

#include <fmt/format.h>
#include <js/Object.h>
#include <jsfriendapi.h>

#include <string>

#include "platform/core/checked.h"
#include "platform/js/env_core.h"
#include "platform/js/native_errors.h"

namespace Platform::Js::Wrap {
namespace {

constexpr const char* kComponents[] = {"x", "y", "z", "w"};

// The order matters: entry i has i + 2 slots, and both DimensionOf and NewVector count on that.
const JSClass kVectorClasses[] = {
    {"Vector2", JSCLASS_HAS_RESERVED_SLOTS(2), JS_NULL_CLASS_OPS, JS_NULL_CLASS_SPEC,
     JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS},
    {"Vector3", JSCLASS_HAS_RESERVED_SLOTS(3), JS_NULL_CLASS_OPS, JS_NULL_CLASS_SPEC,
     JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS},
    {"Vector4", JSCLASS_HAS_RESERVED_SLOTS(4), JS_NULL_CLASS_OPS, JS_NULL_CLASS_SPEC,
     JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS},
};

// The dimension of a vector object, or 0.
int DimensionOf(JSObject* object) {
    // Comparing the class address means that a script object which merely has x and y properties
    // is not taken for a vector.
    const JSClass* clasp = JS::GetClass(object);
    for (int i = 0; i < 3; ++i) {
        if (clasp == &kVectorClasses[i]) {
            return i + 2;
        }
    }
    return 0;
}

JSObject* NewVector(JSContext* cx, JS::HandleObject prototype, const glm::vec4& value,
                    int dimension) {
    // The raw pointer needs no root here: storing numbers in reserved slots allocates nothing, so
    // no collection can run before the return.
    JSObject* vector = JS_NewObjectWithGivenProto(cx, &kVectorClasses[dimension - 2], prototype);
    if (vector) {
        for (int i = 0; i < dimension; ++i) {
            JS::SetReservedSlot(vector, i, JS::NumberValue(value[i]));
        }
    }
    return vector;
}

// The component a getter or setter stands for, and the vector it runs on.
bool Component(JSContext* cx, const JS::CallArgs& args, int& index, JS::MutableHandleObject self) {
    // Slot 0 of the accessor function holds the component index. A script can take an accessor
    // from one vector and call it on another, so the dimension is tested: z has index 2, which a
    // Vector2 fails (2 <= 2) and a Vector3 passes (3 > 2).
    index = js::GetFunctionNativeReserved(&args.callee(), 0).toInt32();
    if (!args.thisv().isObject() || DimensionOf(&args.thisv().toObject()) <= index) {
        return ThrowTypeError(
            cx, fmt::format("vector component {} read from something else", kComponents[index]));
    }
    self.set(&args.thisv().toObject());
    return true;
}

bool GetComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int index = 0;
    JS::RootedObject self(cx);
    if (!Component(cx, args, index, &self)) {
        return false;
    }
    args.rval().set(JS::GetReservedSlot(self, index));
    return true;
}

bool SetComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int index = 0;
    JS::RootedObject self(cx);
    if (!Component(cx, args, index, &self)) {
        return false;
    }
    // Both checks come before the slot is written, so a refused value leaves the component as it
    // was.
    if (!args.get(0).isNumber()) {
        return ThrowTypeError(
            cx, fmt::format("vector component {} must be a number", kComponents[index]));
    }
    if (!FitsFloat(args[0].toNumber())) {
        return ThrowTypeError(cx, fmt::format("vector component {} must be a number that fits "
                                              "a float",
                                              kComponents[index]));
    }
    JS::SetReservedSlot(self, index, JS::NumberValue(args[0].toNumber()));
    args.rval().setUndefined();
    return true;
}

bool ToText(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    glm::vec4 value;
    int dimension = args.thisv().isObject() ? DimensionOf(&args.thisv().toObject()) : 0;
    if (dimension == 0 || !Vectors::Read(&args.thisv().toObject(), value)) {
        return ThrowTypeError(cx, "Vector toString called on something else");
    }
    // Prints just the components the vector has: a Vector2 of 1.5 and 2.5 gives "(1.5, 2.5)".
    std::string text = "(";
    for (int i = 0; i < dimension; ++i) {
        text += (i == 0 ? "" : ", ") + fmt::format("{}", value[i]);
    }
    text += ")";
    JSString* string = JS_NewStringCopyN(cx, text.data(), text.size());
    if (!string) {
        return false;
    }
    args.rval().setString(string);
    return true;
}

bool Construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int dimension = js::GetFunctionNativeReserved(&args.callee(), 0).toInt32();
    if (!args.isConstructing()) {
        return ThrowTypeError(cx, fmt::format("class constructor Vector{} cannot be invoked "
                                              "without 'new'",
                                              dimension));
    }
    glm::vec4 value(0);
    for (int i = 0; i < dimension; ++i) {
        // get(i) yields undefined past the last argument, so a missing argument and an explicit
        // undefined both keep the 0. Past this test args[i] is in range; null is not a number and
        // is refused.
        if (args.get(i).isUndefined()) {
            continue;
        }
        if (!args[i].isNumber()) {
            return ThrowInvalidArguments(cx, fmt::format("Vector{}", dimension),
                                         fmt::format("argument {} must be a number", i + 1));
        }
        if (!FitsFloat(args[i].toNumber())) {
            return ThrowInvalidArguments(
                cx, fmt::format("Vector{}", dimension),
                fmt::format("argument {} must be a number that fits a float", i + 1));
        }
        value[i] = static_cast<float>(args[i].toNumber());
    }
    // Build puts the prototype in slot 1, so objects made by `new` and by Write share the same
    // accessors.
    JS::RootedObject prototype(cx, &js::GetFunctionNativeReserved(&args.callee(), 1).toObject());
    JSObject* vector = NewVector(cx, prototype, value, dimension);
    if (!vector) {
        return false;
    }
    args.rval().setObject(*vector);
    return true;
}

JSObject* NewFunction(JSContext* cx, JSNative native, unsigned argCount, unsigned flags,
                      const char* name, JS::HandleValue slot) {
    // The result is not rooted, so the caller must root it before the next allocation.
    JSFunction* function = js::NewFunctionWithReserved(cx, native, argCount, flags, name);
    if (!function) {
        return nullptr;
    }
    JSObject* object = JS_GetFunctionObject(function);
    js::SetFunctionNativeReserved(object, 0, slot);
    return object;
}

}  // namespace

bool Vectors::Read(JSObject* object, glm::vec4& out) {
    int dimension = DimensionOf(object);
    if (dimension == 0) {
        return false;
    }
    out = glm::vec4(0);
    for (int i = 0; i < dimension; ++i) {
        // Slots hold numbers alone, put there by NewVector or SetComponent. toNumber also covers a
        // whole number that NumberValue stored as an int32.
        out[i] = static_cast<float>(JS::GetReservedSlot(object, i).toNumber());
    }
    return true;
}

void Vectors::Write(EnvCore& core, const glm::vec4& value, int dimension,
                    JS::MutableHandleValue out) {
    // Must come first, since the dimension indexes the arrays below.
    if (dimension < 2 || dimension > 4) {
        throw ScriptError(fmt::format("a vector of {} components cannot cross", dimension));
    }
    if (!prototypes_[dimension - 2] && !Build(core, dimension)) {
        throw core.TakeError();
    }
    JS::RootedObject prototype(core.cx(), prototypes_[dimension - 2]);
    JSObject* vector = NewVector(core.cx(), prototype, value, dimension);
    if (!vector) {
        throw core.TakeError();
    }
    out.setObject(*vector);
}

JSObject* Vectors::ClassObject(EnvCore& core, int dimension) {
    // The dimension must be 2 to 4, as it is not checked here. Failure reaches the caller as
    // nullptr, so a C++ exception is turned into a pending script exception instead of passing on.
    try {
        if (!classes_[dimension - 2] && !Build(core, dimension)) {
            return nullptr;
        }
    } catch (...) {
        ThrowCurrentException(core.cx());
        return nullptr;
    }
    return classes_[dimension - 2];
}

bool Vectors::Build(EnvCore& core, int dimension) {
    JSContext* cx = core.cx();
    JS::RootedObject prototype(cx, JS_NewPlainObject(cx));
    if (!prototype) {
        return false;
    }
    for (int i = 0; i < dimension; ++i) {
        JS::RootedValue index(cx, JS::Int32Value(i));
        JS::RootedObject getter(cx, NewFunction(cx, &GetComponent, 0, 0, kComponents[i], index));
        // If the getter failed, the setter is not attempted and stays null, so the single test of
        // `setter` below covers both.
        JS::RootedObject setter(
            cx, getter ? NewFunction(cx, &SetComponent, 1, 0, kComponents[i], index) : nullptr);
        JS::RootedId id(cx, core.Intern(kComponents[i]));
        if (!setter ||
            !JS_DefinePropertyById(cx, prototype, id, getter, setter, JSPROP_ENUMERATE)) {
            return false;
        }
    }
    if (!JS_DefineFunction(cx, prototype, "toString", &ToText, 0, 0)) {
        return false;
    }
    JS::RootedValue size(cx, JS::Int32Value(dimension));
    std::string name(kNames[dimension - 2]);
    JS::RootedObject constructor(
        cx, NewFunction(cx, &Construct, dimension, JSFUN_CONSTRUCTOR, name.c_str(), size));
    if (!constructor || !JS_LinkConstructorAndPrototype(cx, constructor, prototype)) {
        return false;
    }
    js::SetFunctionNativeReserved(constructor, 1, JS::ObjectValue(*prototype));
    // Stored once everything has succeeded: a failed build leaves both entries null, and the next
    // use tries again.
    prototypes_[dimension - 2] = prototype;
    classes_[dimension - 2] = constructor;
    return true;
}

void Vectors::Trace(JSTracer* trc) {
    // Heap pointers are not roots. Without these edges the collector could free or move the cached
    // objects while the arrays still point to them.
    for (int i = 0; i < 3; ++i) {
        JS::TraceEdge(trc, &classes_[i], "vector class");
        JS::TraceEdge(trc, &prototypes_[i], "vector prototype");
    }
}

void Vectors::Clear() {
    // The next use of a dimension builds a new class and prototype; vectors made earlier keep the
    // old prototype.
    for (int i = 0; i < 3; ++i) {
        classes_[i] = nullptr;
        prototypes_[i] = nullptr;
    }
}

}  // namespace Platform::Js::Wrap
