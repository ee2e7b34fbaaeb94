#pragma once

#include <jsapi.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/checked.h"
#include "platform/core/value.h"
#include "platform/js/env_core.h"
#include "platform/js/handles.h"
#include "platform/js/strings.h"

namespace Platform::Js {

// Platform::Value to and from script values:
//   null, undefined ↔ null; bool ↔ boolean; int ↔ number held as int32; number ↔ number held
//   as a double (so an integral Number comes back a Number, and a script's 3 comes as an Int);
//   string ↔ string (UTF-8 ↔ UTF-16); script object ↔ its ScriptObjectBox (same box, same
//   object back); engine object or other boxed object ↔ through the environment's
//   ObjectBridge (a TypeError without one). Symbols and BigInts do not cross.
// Each returns false with a pending exception on failure.
bool ToScriptValue(EnvCore& core, const Value& value, JS::MutableHandleValue out);
bool FromScriptValue(EnvCore& core, JS::HandleValue value, Value& out);

// The script's name of a value's type, for messages: "undefined", "null", "number", "string",
// "boolean", "function", "object", ...
const char* TypeName(JSContext* cx, JS::HandleValue value);

// Convert<T>: how a C++ type crosses into and out of scripts. Each specialisation has
//   kExpected: what FromScript accepts, for "invalid arguments" messages;
//   FromScript(core, value, out): false without a pending exception when `value` is not of the
//     expected kind, false with one when the engine failed;
//   ToScript(core, value, out): false with a pending exception on failure.
// The generated wrappers add specialisations for the wrapped types.
template <class T, class Enable = void>
struct Convert;

template <>
struct Convert<bool> {
    static constexpr std::string_view kExpected = "a boolean";
    static bool FromScript(EnvCore&, JS::HandleValue value, bool& out) {
        if (!value.isBoolean()) {
            return false;
        }
        out = value.toBoolean();
        return true;
    }
    static bool ToScript(EnvCore&, bool value, JS::MutableHandleValue out) {
        out.setBoolean(value);
        return true;
    }
};

// Integers and enumerations: numbers, truncated toward zero and clamped to the type's range
// (NaN gives 0), as every float → int conversion of the system.
template <class T>
struct Convert<
    T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static constexpr std::string_view kExpected = "a number";
    static bool FromScript(EnvCore&, JS::HandleValue value, T& out) {
        if (value.isInt32()) {
            out = FromDouble(value.toInt32());
            return true;
        }
        if (!value.isNumber()) {
            return false;
        }
        out = FromDouble(value.toNumber());
        return true;
    }
    static bool ToScript(EnvCore&, T value, JS::MutableHandleValue out) {
        out.setNumber(static_cast<double>(static_cast<Underlying>(value)));
        return true;
    }

  private:
    using Underlying = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
    static T FromDouble(double d) {
        if constexpr (std::is_same_v<Underlying, int32_t>) {
            return static_cast<T>(TruncateToInt(d));
        } else {
            using Limits = std::numeric_limits<Underlying>;
            if (std::isnan(d)) {
                return static_cast<T>(0);
            }
            if (d <= static_cast<double>(Limits::min())) {
                return static_cast<T>(Limits::min());
            }
            if (d >= static_cast<double>(Limits::max())) {
                return static_cast<T>(Limits::max());
            }
            return static_cast<T>(static_cast<Underlying>(d));
        }
    }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr std::string_view kExpected = "a number";
    static bool FromScript(EnvCore&, JS::HandleValue value, T& out) {
        if (!value.isNumber()) {
            return false;
        }
        out = static_cast<T>(value.toNumber());
        return true;
    }
    static bool ToScript(EnvCore&, T value, JS::MutableHandleValue out) {
        out.setNumber(static_cast<double>(value));
        return true;
    }
};

template <>
struct Convert<std::string> {
    static constexpr std::string_view kExpected = "a string";
    static bool FromScript(EnvCore& core, JS::HandleValue value, std::string& out) {
        if (!value.isString()) {
            return false;
        }
        return ToUtf8(core.cx(), value.toString(), out);
    }
    static bool ToScript(EnvCore& core, const std::string& value, JS::MutableHandleValue out) {
        JSString* text = NewString(core.cx(), value);
        if (!text) {
            return false;
        }
        out.setString(text);
        return true;
    }
};

template <>
struct Convert<Value> {
    static constexpr std::string_view kExpected = "a value";
    static bool FromScript(EnvCore& core, JS::HandleValue value, Value& out) {
        return FromScriptValue(core, value, out);
    }
    static bool ToScript(EnvCore& core, const Value& value, JS::MutableHandleValue out) {
        return ToScriptValue(core, value, out);
    }
};

// Objects; null and undefined give an empty handle, and an empty handle gives null.
template <>
struct Convert<ScriptObject> {
    static constexpr std::string_view kExpected = "an object or null";
    static bool FromScript(EnvCore& core, JS::HandleValue value, ScriptObject& out);
    static bool ToScript(EnvCore& core, const ScriptObject& value, JS::MutableHandleValue out);
};

template <>
struct Convert<ScriptFunction> {
    static constexpr std::string_view kExpected = "a function or null";
    static bool FromScript(EnvCore& core, JS::HandleValue value, ScriptFunction& out);
    static bool ToScript(EnvCore& core, const ScriptFunction& value, JS::MutableHandleValue out) {
        return Convert<ScriptObject>::ToScript(core, value, out);
    }
};

}  // namespace Platform::Js
