#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/value.h"
#include "platform/reflect/type_ref.h"

// The abstract argument / result interface of the call thunks. A caller on the far side (the
// script binding, the graph runtime, a test) implements Source to hand values to C++ and Sink
// to receive them; the conversion table (convert.h) reads and writes through them.
namespace Platform::Reflect {

class Callable;

// How long an instance handed to a Sink lives.
enum class Lifetime {
    Borrowed,   // owned elsewhere (a field, an engine object): valid while its owner is
    Temporary,  // valid only during this write: copy it (TypeRef::copy) to keep it
    Owned,      // the receiver owns it now and frees it with TypeRef::destroy
};

// One value offered to C++. Each accessor converts what it holds as the far side's rules say
// (numbers to ints through the checked truncation); asking for a shape it does not hold
// throws std::invalid_argument with a message naming what was expected.
class Source {
  public:
    virtual ~Source() = default;

    virtual bool IsNull() const = 0;
    virtual bool ToBool() const = 0;
    virtual int64_t ToInt() const = 0;
    virtual double ToNumber() const = 0;
    virtual std::string ToString() const = 0;
    // The first `dimension` components are meaningful; a quaternion is (x, y, z, w).
    virtual glm::vec4 ToVector(int dimension) const = 0;
    virtual Value ToValue() const = 0;
    // The instance as a pointer to `type` (converted from a derived type where needed);
    // nullptr when the value is null.
    virtual void* ToInstance(const TypeRef& type) const = 0;
    virtual std::shared_ptr<void> ToShared(const TypeRef& type) const = 0;
    // Lists: element count and elements; maps: entry count, keys and values.
    virtual size_t Length() const = 0;
    virtual const Source& Element(size_t index) const = 0;
    virtual const Source& Key(size_t index) const = 0;
    virtual const Source& MapValue(size_t index) const = 0;
    // A callable of `signature`; nullptr when the value is null.
    virtual std::shared_ptr<Callable> ToCallable(const Signature& signature) const = 0;
    virtual std::vector<uint8_t> ToBytes() const = 0;
};

// Receives one value from C++. Lists and maps are written as Begin, then their elements
// (for maps: key, value, key, value...), then End; they nest.
class Sink {
  public:
    virtual ~Sink() = default;

    virtual void WriteNull() = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteInt(int64_t value) = 0;
    virtual void WriteNumber(double value) = 0;
    virtual void WriteString(std::string_view value) = 0;
    virtual void WriteVector(const glm::vec4& value, int dimension) = 0;
    virtual void WriteValue(const Value& value) = 0;
    virtual void WriteInstance(void* instance, const TypeRef& type, Lifetime lifetime) = 0;
    virtual void WriteShared(std::shared_ptr<void> instance, const TypeRef& type) = 0;
    virtual void BeginList(size_t count) = 0;
    virtual void EndList() = 0;
    virtual void BeginMap(size_t count) = 0;
    virtual void EndMap() = 0;
    virtual void WriteCallable(std::shared_ptr<Callable> callable) = 0;
    virtual void WriteBytes(const std::vector<uint8_t>& bytes) = 0;
};

// The arguments of one call, in order.
class Arguments {
  public:
    virtual ~Arguments() = default;
    virtual size_t Count() const = 0;
    virtual const Source& At(size_t index) const = 0;
};

// A function either side can call: a C++ Function handed to a script, or a script function
// handed to C++. Its identity is the CallableId of the function it stands for, so a delegate
// can remove it and a binding can recognise its own functions coming back.
class Callable {
  public:
    virtual ~Callable() = default;
    virtual CallableId Id() const = 0;
    virtual const Signature& signature() const = 0;
    // Reads the arguments, calls, writes the result (WriteNull for void).
    virtual void Call(const Arguments& arguments, Sink& result) const = 0;
    // A typed function this callable can stand for without the generic Call: a pointer to a
    // Platform::Function whose type is `functionType`, valid while the callable lives; nullptr
    // when it has none of that type. Convert<Function<Sig>> copies it instead of wrapping Call.
    virtual const void* TypedFunction(const std::type_info& functionType) const {
        (void)functionType;
        return nullptr;
    }
};

}  // namespace Platform::Reflect
