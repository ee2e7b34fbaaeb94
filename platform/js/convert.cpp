/*
 * Carries dynamic values across the script boundary. ToScriptValue switches on the kind of a
 * Value, while FromScriptValue tests the script value's type and builds the matching Value. Script
 * objects travel as boxes obtained from the environment, a path the ScriptObject and
 * ScriptFunction conversions share; engine objects go through the environment's bridge. Array
 * items recurse into ToScriptValue, so nested arrays convert to any depth by the same rules.
 */
#include "platform/js/convert.h"

#include <js/Array.h>
#include <js/BigInt.h>
#include <js/Object.h>

#include "platform/core/object.h"
#include "platform/core/value_array.h"
#include "platform/js/native_errors.h"

namespace Platform::Js {
namespace {

// Hands back the result of the throw, so a caller can raise the error and fail in one return. An
// object named Door gives "engine object 'Door' has no script wrapper in this environment".
bool ThrowNoBridge(JSContext* cx, const std::string& what) {
    return ThrowTypeError(cx, what + " has no script wrapper in this environment");
}

// A fresh array of the converted items.
bool ValueArrayToScript(EnvCore& core, const ValueArray& array, JS::MutableHandleValue out) {
    JSContext* cx = core.cx();
    JS::RootedObject items(cx, JS::NewArrayObject(cx, array.items.size()));
    if (!items) {
        return false;
    }
    // One rooted slot serves all items; the array and the current item must stay rooted because
    // converting an item can allocate and start a collection.
    JS::RootedValue item(cx);
    for (size_t i = 0; i < array.items.size(); ++i) {
        if (!ToScriptValue(core, array.items[i], &item) ||
            !JS_DefineElement(cx, items, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
            return false;
        }
    }
    out.setObject(*items);
    return true;
}

}  // namespace

const char* TypeName(JSContext* cx, JS::HandleValue value) {
    // Tested first because the engine's typeof reports null as "object".
    if (value.isNull()) {
        return "null";
    }
    switch (JS_TypeOfValue(cx, value)) {
        case JSTYPE_UNDEFINED:
            return "undefined";
        case JSTYPE_OBJECT:
            return "object";
        case JSTYPE_FUNCTION:
            return "function";
        case JSTYPE_STRING:
            return "string";
        case JSTYPE_NUMBER:
            return "number";
        case JSTYPE_BOOLEAN:
            return "boolean";
        case JSTYPE_SYMBOL:
            return "symbol";
        case JSTYPE_BIGINT:
            return "bigint";
        default:
            return "value";
    }
}

bool ToScriptValue(EnvCore& core, const Value& value, JS::MutableHandleValue out) {
    switch (value.kind()) {
        case Value::Kind::Null:
            out.setNull();
            return true;
        case Value::Kind::Bool:
            out.setBoolean(value.asBool());
            return true;
        case Value::Kind::Int:
            out.setInt32(value.asInt());
            return true;
        case Value::Kind::Number:
            // Kept a double even when integral, so that it comes back as a Number.
            out.set(JS::CanonicalizedDoubleValue(value.asNumber()));
            return true;
        case Value::Kind::String:
            return Convert<std::string>::ToScript(core, value.asString(), out);
        case Value::Kind::Object: {
            Object* object = value.asObject();
            if (!core.bridge()) {
                return ThrowNoBridge(core.cx(), "engine object '" + object->name() + "'");
            }
            return core.bridge()->ToScript(core, *object, out);
        }
        case Value::Kind::Boxed: {
            const std::shared_ptr<BoxedObject>& boxed = value.asBoxed();
            // Value arrays and script object boxes are also boxed objects, so both are picked out
            // before the bridge is asked; they cross even in an environment without one.
            if (const ValueArray* array = AsValueArray(value)) {
                return ValueArrayToScript(core, *array, out);
            }
            if (auto script = std::dynamic_pointer_cast<ScriptObjectBox>(boxed)) {
                return Convert<ScriptObject>::ToScript(core, ScriptObject(std::move(script)), out);
            }
            if (!core.bridge()) {
                return ThrowNoBridge(core.cx(), "boxed " + boxed->typeName());
            }
            return core.bridge()->ToScript(core, boxed, out);
        }
    }
    // Reached only when the kind matches no case above; the value then crosses as null.
    out.setNull();
    return true;
}

// The type tests below are mutually exclusive except for objects, where the bridge gets the first
// look and boxing is the fallback.
bool FromScriptValue(EnvCore& core, JS::HandleValue value, Value& out) {
    if (value.isNullOrUndefined()) {
        out = Value();
        return true;
    }
    if (value.isBoolean()) {
        out = Value(value.toBoolean());
        return true;
    }
    // The engine's representation decides, not the numeric value: 3 held as int32 becomes an Int,
    // but a Number 3.0 sent out by ToScriptValue is held as a double and comes back as a Number.
    // Negative zero has no int32 form, so it is a Number too.
    if (value.isInt32()) {
        out = Value(value.toInt32());
        return true;
    }
    if (value.isDouble()) {
        out = Value(value.toDouble());
        return true;
    }
    if (value.isString()) {
        std::string text;
        if (!ToUtf8(core.cx(), value.toString(), text)) {
            return false;
        }
        out = Value(std::move(text));
        return true;
    }
    if (value.isObject()) {
        JS::RootedObject object(core.cx(), &value.toObject());
        if (core.bridge() && core.bridge()->FromScript(core, object, out)) {
            return true;
        }
        // False from the bridge can mean a plain script object or a failure; only a pending
        // exception tells them apart. Without this check a failed unwrap would go on to be boxed
        // as an ordinary object.
        if (JS_IsExceptionPending(core.cx())) {
            return false;
        }
        // Functions are objects to the engine, so a function the bridge does not claim is boxed
        // here as well.
        std::shared_ptr<ScriptObjectBox> box = core.Box(object);
        if (!box) {
            return false;
        }
        out = Value(std::shared_ptr<BoxedObject>(std::move(box)));
        return true;
    }
    // Symbols and BigInts end up here, with a message such as "a symbol cannot be carried outside
    // the script environment".
    return ThrowTypeError(core.cx(), std::string("a ") + TypeName(core.cx(), value) +
                                         " cannot be carried outside the script environment");
}

bool Convert<ScriptObject>::FromScript(EnvCore& core, JS::HandleValue value, ScriptObject& out) {
    if (value.isNullOrUndefined()) {
        out = ScriptObject();
        return true;
    }
    if (!value.isObject()) {
        // No exception is raised for a wrong kind; the caller words that error from kExpected.
        return false;
    }
    JS::RootedObject object(core.cx(), &value.toObject());
    std::shared_ptr<ScriptObjectBox> box = core.Box(object);
    if (!box) {
        return false;
    }
    out = ScriptObject(std::move(box));
    return true;
}

bool Convert<ScriptObject>::ToScript(EnvCore& core, const ScriptObject& value,
                                     JS::MutableHandleValue out) {
    if (!value) {
        out.setNull();
        return true;
    }
    const ScriptObjectBox& box = *value.box();
    // Tested before the environments are compared, so a box whose environment is gone reports the
    // disposal, whichever environment it came from.
    if (!box.alive()) {
        return ThrowError(core.cx(), "script environment has been disposed");
    }
    // Compared by address: a script object belongs to the one environment that boxed it.
    if (&box.core() != &core) {
        return ThrowError(core.cx(), "a script object cannot move to another environment");
    }
    out.setObject(*box.object());
    return true;
}

bool Convert<ScriptFunction>::FromScript(EnvCore& core, JS::HandleValue value,
                                         ScriptFunction& out) {
    ScriptObject object;
    // Only objects need the callable test. Null and undefined skip it and convert to an empty
    // handle, while a number or string skips it and is refused by the object conversion. A plain
    // object such as {} fails here, before any box is requested.
    if ((value.isObject() && !JS::IsCallable(&value.toObject())) ||
        !Convert<ScriptObject>::FromScript(core, value, object)) {
        return false;
    }
    out = ScriptFunction(object.box());
    return true;
}

}  // namespace Platform::Js
