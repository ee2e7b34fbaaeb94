#pragma once

#include <jsapi.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/checked.h"
#include "platform/core/value.h"
#include "platform/js/env_core.h"
#include "platform/js/handles.h"
#include "platform/js/strings.h"
#include "platform/reflect/convert.h"
#include "platform/reflect/convert_callables.h"
#include "platform/reflect/convert_containers.h"
#include "platform/reflect/convert_task.h"

namespace Platform::Js {

// Platform::Value to and from script values:
//   null, undefined ↔ null; bool ↔ boolean; int ↔ number held as int32; number ↔ number held
//   as a double (so an integral Number comes back a Number, and a script's 3 comes as an Int);
//   string ↔ string (UTF-8 ↔ UTF-16); script object ↔ its ScriptObjectBox (same box, same
//   object back); a ValueArray → a fresh array of its converted items; engine object or other
//   boxed object ↔ through the environment's ObjectBridge (a TypeError without one). Symbols
//   and BigInts do not cross.
// Each returns false with a pending exception on failure.
bool ToScriptValue(EnvCore& core, const Value& value, JS::MutableHandleValue out);
bool FromScriptValue(EnvCore& core, JS::HandleValue value, Value& out);

// The script's name of a value's type, for messages: "undefined", "null", "number", "string",
// "boolean", "function", "object", ...
const char* TypeName(JSContext* cx, JS::HandleValue value);

// Convert<T>: how a C++ type crosses into and out of scripts. Each entry has
//   kExpected: what FromScript accepts, for "invalid arguments" messages;
//   FromScript(core, value, out): false without a pending exception when `value` is not of the
//     expected kind, false with one when the engine failed;
//   ToScript(core, value, out): false with a pending exception on failure.
// The entries below are the binding's own. Every other type (registered classes by value,
// pointers, references and Refs to them, shared_ptr, glm vectors, containers, optionals,
// pairs, delegates, tasks) crosses through the conversion table of platform/reflect, read and
// written with the wrapper layer's Source and Sink over script values (platform/js/wrap), so
// there is one rule set for typed callbacks and wrapped members alike. Those conversions need
// the wrapper layer installed (BindRegistry) as soon as an instance or vector is involved.
template <class T, class Enable = void>
struct Convert;

namespace detail {

// Runs `read` with a Source over `value` expecting `type`. False without a pending exception
// when `value` is not of the expected shape, false with one when anything else failed.
bool ReadThroughTable(EnvCore& core, JS::HandleValue value, const Reflect::TypeRef& type,
                      void (*read)(const Reflect::Source&, void*), void* context);
// Runs `write` with a Sink into `out`; false with a pending exception on failure.
bool WriteThroughTable(EnvCore& core, JS::MutableHandleValue out,
                       void (*write)(Reflect::Sink&, void*), void* context);

template <class F>
bool ReadThrough(EnvCore& core, JS::HandleValue value, const Reflect::TypeRef& type, F&& read) {
    return ReadThroughTable(
        core, value, type,
        [](const Reflect::Source& source, void* f) {
            (*static_cast<std::remove_reference_t<F>*>(f))(source);
        },
        &read);
}

template <class F>
bool WriteThrough(EnvCore& core, JS::MutableHandleValue out, F&& write) {
    return WriteThroughTable(
        core, out,
        [](Reflect::Sink& sink, void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(sink); },
        &write);
}

constexpr std::string_view ExpectedText(Reflect::TypeKind kind) {
    using Reflect::TypeKind;
    switch (kind) {
        case TypeKind::Vector:
        case TypeKind::Quaternion:
            return "a vector";
        case TypeKind::List:
            return "an array";
        case TypeKind::Pair:
            return "an array of two";
        case TypeKind::Map:
            return "a Map or an object";
        case TypeKind::Optional:
            return "a value or null";
        case TypeKind::Delegate:
        case TypeKind::Function:
            return "a function or null";
        case TypeKind::Bytes:
            return "an ArrayBuffer or null";
        default:
            return "a native object";
    }
}

// A reference parameter to a registered class or struct: the script's instance for the call,
// never a copy (as platform/reflect's ReadAs reads it).
template <class T>
struct InstanceArg {
    T* pointer = nullptr;
    operator T&() const { return *pointer; }
};

}  // namespace detail

// The conversion through the table of platform/reflect (see above).
template <class T, class Enable>
struct Convert {
    static constexpr bool kThroughTable = true;
    static constexpr std::string_view kExpected = detail::ExpectedText(Reflect::Convert<T>::kind);
    static bool FromScript(EnvCore& core, JS::HandleValue value, T& out) {
        return detail::ReadThrough(
            core, value, Reflect::Convert<T>::Describe(),
            [&](const Reflect::Source& source) { out = Reflect::Convert<T>::Read(source); });
    }
    static bool ToScript(EnvCore& core, const T& value, JS::MutableHandleValue out) {
        return detail::WriteThrough(
            core, out, [&](Reflect::Sink& sink) { Reflect::Convert<T>::Write(sink, value); });
    }
};

template <class T>
struct Convert<detail::InstanceArg<T>> {
    static constexpr std::string_view kExpected = "a native object";
    static bool FromScript(EnvCore& core, JS::HandleValue value, detail::InstanceArg<T>& out) {
        return detail::ReadThrough(core, value, Reflect::TypeOf<T&>(),
                                   [&](const Reflect::Source& source) {
                                       out.pointer = &Reflect::Convert<T>::ReadReference(source);
                                   });
    }
    static bool ToScript(EnvCore& core, const detail::InstanceArg<T>& value,
                         JS::MutableHandleValue out) {
        return detail::WriteThrough(core, out, [&](Reflect::Sink& sink) {
            sink.WriteInstance(const_cast<std::remove_const_t<T>*>(value.pointer),
                               Reflect::Convert<std::remove_const_t<T>>::Describe(),
                               Reflect::Lifetime::Borrowed);
        });
    }
};

namespace detail {

template <class T>
concept ThroughTable = requires {
    Convert<T>::kThroughTable;
};

// An lvalue reference, const or not, to a registered class or struct.
template <class P>
concept InstanceReference = std::is_lvalue_reference_v<P> && ThroughTable<std::remove_cvref_t<P>> &&
    Reflect::IsInstanceType<std::remove_cvref_t<P>>;

template <class P>
struct StoredOf {
    using type = std::remove_cvref_t<P>;
};
template <InstanceReference P>
struct StoredOf<P> {
    using type = InstanceArg<std::remove_cvref_t<P>>;
};

// What a declared parameter or result type P is held as while it crosses.
template <class P>
using Stored = typename StoredOf<P>::type;

// Converts `value`, passed to a script as the declared parameter type P.
template <class P>
bool ParameterToScript(EnvCore& core, const std::remove_cvref_t<P>& value,
                       JS::MutableHandleValue out) {
    if constexpr (InstanceReference<P>) {
        using T = std::remove_cvref_t<P>;
        return Convert<InstanceArg<T>>::ToScript(core, InstanceArg<T>{const_cast<T*>(&value)}, out);
    } else {
        return Convert<Stored<P>>::ToScript(core, value, out);
    }
}

}  // namespace detail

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
            out = TruncateTo<T>(value.toInt32());
            return true;
        }
        if (!value.isNumber()) {
            return false;
        }
        out = TruncateTo<T>(value.toNumber());
        return true;
    }
    static bool ToScript(EnvCore&, T value, JS::MutableHandleValue out) {
        if constexpr (std::is_signed_v<Underlying> && sizeof(Underlying) <= sizeof(int32_t)) {
            out.setInt32(static_cast<int32_t>(value));  // what setNumber would pick, unchecked
        } else {
            out.setNumber(static_cast<double>(static_cast<Underlying>(value)));
        }
        return true;
    }

  private:
    using Underlying = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
};

// Floats: numbers; a finite number beyond the float range does not fit a float.
template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kSingle = sizeof(T) < sizeof(double);
    static constexpr std::string_view kExpected =
        kSingle ? "a number that fits a float" : "a number";
    static bool FromScript(EnvCore&, JS::HandleValue value, T& out) {
        if (!value.isNumber() || (kSingle && !FitsFloat(value.toNumber()))) {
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
