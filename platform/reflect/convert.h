#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/checked.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/reflect/type_ref.h"
#include "platform/reflect/value_io.h"

namespace Platform {
template <class T>
class Task;
}

// The conversion table: one Convert<T> per C++ type that crosses. Each has `kind`,
// `Describe()` (its TypeRef, built once), `Read(const Source&)` and `Write(Sink&, const T&)`.
// The unconstrained template is the conversion of a registered class or struct by value;
// a type with no entry (a raw pointer to a non-class, char, a function pointer...) stops the
// build with a static_assert. Containers: convert_containers.h; callables: convert_callables.h;
// tasks: convert_task.h.
namespace Platform::Reflect {

template <class T>
struct Convert;

// Registered classes and structs by value: written as a temporary the receiver copies to keep.
template <class T>
struct Convert {
    static_assert(std::is_class_v<T>,
                  "this type cannot cross to scripts, graphs or the serializer: give it a "
                  "Convert entry or mark the member QUORVEL_HIDDEN");
    static constexpr TypeKind kind = TypeKind::Instance;

    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.type = &typeid(T);
            if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
                r.copy = [](const void* p) -> void* { return new T(*static_cast<const T*>(p)); };
            }
            if constexpr (std::is_destructible_v<T>) {
                r.destroy = [](void* p) { delete static_cast<T*>(p); };
            }
            if constexpr (std::is_base_of_v<Object, T>) {
                r.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
                r.toObject = [](void* p) -> Object* { return static_cast<T*>(p); };
            }
            return r;
        }();
        return ref;
    }
    // The far side's instance; a null one throws.
    static T& ReadReference(const Source& source) {
        void* p = source.ToInstance(Describe());
        if (!p) {
            throw std::invalid_argument(std::string("null where an instance of ") +
                                        typeid(T).name() + " is expected");
        }
        return *static_cast<T*>(p);
    }
    static T Read(const Source& source) { return ReadReference(source); }
    static void Write(Sink& sink, const T& value) {
        sink.WriteInstance(const_cast<T*>(&value), Describe(), Lifetime::Temporary);
    }
};

// A registered class or struct itself, not a pointer or handle to one: the types a reference
// parameter or result refers to the far side's instance of.
template <class T>
concept IsInstanceType = requires(const Source& source) {
    Convert<T>::ReadReference(source);
};

// A TypeRef equal to `base` except for how the instance is held.
const TypeRef* WithPassing(const TypeRef& base, Passing passing);

// Pointers and Refs to registered classes: borrowed references, null allowed.
template <class T>
struct Convert<T*> {
    static_assert(std::is_class_v<T>, "only pointers to registered classes can cross");
    static constexpr TypeKind kind = TypeKind::Instance;
    static const TypeRef& Describe() {
        static const TypeRef* ref =
            WithPassing(Convert<std::remove_const_t<T>>::Describe(), Passing::Pointer);
        return *ref;
    }
    static T* Read(const Source& source) {
        return static_cast<T*>(source.ToInstance(Convert<std::remove_const_t<T>>::Describe()));
    }
    static void Write(Sink& sink, T* value) {
        if (!value) {
            sink.WriteNull();
            return;
        }
        sink.WriteInstance(const_cast<std::remove_const_t<T>*>(value),
                           Convert<std::remove_const_t<T>>::Describe(), Lifetime::Borrowed);
    }
};

template <class T>
struct Convert<Ref<T>> {
    static constexpr TypeKind kind = TypeKind::Instance;
    static const TypeRef& Describe() {
        static const TypeRef* ref = WithPassing(Convert<T>::Describe(), Passing::Handle);
        return *ref;
    }
    static Ref<T> Read(const Source& source) { return Ref<T>(Convert<T*>::Read(source)); }
    static void Write(Sink& sink, const Ref<T>& value) { Convert<T*>::Write(sink, value.get()); }
};

template <class T>
struct Convert<std::shared_ptr<T>> {
    static constexpr TypeKind kind = TypeKind::Shared;
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r = Convert<T>::Describe();
            r.kind = kind;
            return r;
        }();
        return ref;
    }
    static std::shared_ptr<T> Read(const Source& source) {
        return std::static_pointer_cast<T>(source.ToShared(Convert<T>::Describe()));
    }
    static void Write(Sink& sink, const std::shared_ptr<T>& value) {
        if (!value) {
            sink.WriteNull();
            return;
        }
        sink.WriteShared(std::static_pointer_cast<void>(value), Describe());
    }
};

template <class T>
inline constexpr bool kNoConversion = false;

// Ownership the far side cannot share, and callables without an identity: use a Ref, a
// shared_ptr or a Platform::Function instead.
template <class T, class D>
struct Convert<std::unique_ptr<T, D>> {
    static_assert(kNoConversion<T>, "std::unique_ptr cannot cross: hold a Ref or shared_ptr");
};
template <class Sig>
struct Convert<std::function<Sig>> {
    static_assert(kNoConversion<Sig>, "std::function cannot cross: use Platform::Function");
};

// Tasks cross as promises (TypeKind::Task): the entry is in convert_task.h. Declared here so
// that a Task never passes as a plain instance where that header is missing.
template <class T>
struct Convert<Task<T>>;

// A TypeRef for a scalar kind, built once per call site.
TypeRef ScalarRef(TypeKind kind, int bits = 0, bool isUnsigned = false, int dimension = 0);

template <>
struct Convert<bool> {
    static constexpr TypeKind kind = TypeKind::Bool;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind);
        return ref;
    }
    static bool Read(const Source& source) { return source.ToBool(); }
    static void Write(Sink& sink, bool value) { sink.WriteBool(value); }
};

// Integers other than bool and the character types; values wrap to the width of T.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
         !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>) struct Convert<T> {
    static constexpr TypeKind kind = TypeKind::Int;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind, sizeof(T) * 8, std::is_unsigned_v<T>);
        return ref;
    }
    static T Read(const Source& source) { return static_cast<T>(source.ToInt()); }
    static void Write(Sink& sink, T value) { sink.WriteInt(static_cast<int64_t>(value)); }
};

template <class T>
requires std::is_floating_point_v<T>
struct Convert<T> {
    static constexpr TypeKind kind = TypeKind::Float;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind, sizeof(T) * 8);
        return ref;
    }
    static T Read(const Source& source) { return static_cast<T>(source.ToNumber()); }
    static void Write(Sink& sink, T value) { sink.WriteNumber(static_cast<double>(value)); }
};

// Registered enums cross as their integer values.
template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    static constexpr TypeKind kind = TypeKind::Enum;
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r =
                ScalarRef(kind, sizeof(T) * 8, std::is_unsigned_v<std::underlying_type_t<T>>);
            r.type = &typeid(T);
            return r;
        }();
        return ref;
    }
    static T Read(const Source& source) { return static_cast<T>(source.ToInt()); }
    static void Write(Sink& sink, T value) { sink.WriteInt(static_cast<int64_t>(value)); }
};

template <>
struct Convert<std::string> {
    static constexpr TypeKind kind = TypeKind::String;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind);
        return ref;
    }
    static std::string Read(const Source& source) { return source.ToString(); }
    static void Write(Sink& sink, const std::string& value) { sink.WriteString(value); }
};

// Parameters only: the string read lives until the end of the call expression.
template <>
struct Convert<std::string_view> {
    static constexpr TypeKind kind = TypeKind::String;
    static const TypeRef& Describe() { return Convert<std::string>::Describe(); }
    static std::string Read(const Source& source) { return source.ToString(); }
    static void Write(Sink& sink, std::string_view value) { sink.WriteString(value); }
};

// Float and int vectors cross as vectors; int components are cut toward zero on the way in.
template <glm::length_t L, class C, glm::qualifier Q>
requires(std::is_same_v<C, float> || std::is_same_v<C, int>) struct Convert<glm::vec<L, C, Q>> {
    using Vec = glm::vec<L, C, Q>;
    static constexpr TypeKind kind = TypeKind::Vector;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind, 32, false, L);
        return ref;
    }
    static Vec Read(const Source& source) {
        glm::vec4 v = source.ToVector(L);
        Vec out;
        for (glm::length_t i = 0; i < L; ++i) {
            if constexpr (std::is_same_v<C, int>) {
                out[i] = TruncateToInt(v[i]);
            } else {
                out[i] = v[i];
            }
        }
        return out;
    }
    static void Write(Sink& sink, const Vec& value) {
        glm::vec4 v(0);
        for (glm::length_t i = 0; i < L; ++i) {
            v[i] = static_cast<float>(value[i]);
        }
        sink.WriteVector(v, L);
    }
};

template <glm::qualifier Q>
struct Convert<glm::qua<float, Q>> {
    static constexpr TypeKind kind = TypeKind::Quaternion;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind, 32, false, 4);
        return ref;
    }
    static glm::qua<float, Q> Read(const Source& source) {
        glm::vec4 v = source.ToVector(4);
        return glm::qua<float, Q>(v.w, v.x, v.y, v.z);  // glm takes w first
    }
    static void Write(Sink& sink, const glm::qua<float, Q>& q) {
        sink.WriteVector(glm::vec4(q.x, q.y, q.z, q.w), 4);
    }
};

template <>
struct Convert<Value> {
    static constexpr TypeKind kind = TypeKind::Value;
    static const TypeRef& Describe() {
        static const TypeRef ref = ScalarRef(kind);
        return ref;
    }
    static Value Read(const Source& source) { return source.ToValue(); }
    static void Write(Sink& sink, const Value& value) { sink.WriteValue(value); }
};

// The TypeRef of a declared C++ type as it appears in a signature: `T&` to a registered class
// is a reference to the far side's instance; `const T&` and `T` are by value.
template <class P>
const TypeRef& TypeOf() {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_void_v<P>) {
        static const TypeRef ref;
        return ref;
    } else if constexpr (std::is_lvalue_reference_v<P> &&
                         !std::is_const_v<std::remove_reference_t<P>> && IsInstanceType<T>) {
        static const TypeRef* ref = WithPassing(Convert<T>::Describe(), Passing::Reference);
        return *ref;
    } else {
        return Convert<T>::Describe();
    }
}

}  // namespace Platform::Reflect
