#pragma once

#include <memory>

#include "platform/core/value.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/value_io.h"

namespace Platform::Graph {

// A value of the game's dynamic kind as a graph carries it: scalars as themselves, objects as
// liveness-checked references. Bools and numbers, what graphs mostly carry, convert inline.
Reflect::Dynamic HeldToDynamic(const Value& value);
inline Reflect::Dynamic ToDynamic(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Bool:
            return Reflect::Dynamic::Bool(value.asBool());
        case Value::Kind::Int:
            return Reflect::Dynamic::Int(value.asInt());
        case Value::Kind::Number:
            return Reflect::Dynamic::Number(value.asNumber());
        default:
            return HeldToDynamic(value);
    }
}
// True for ints, and for values holding ints. Plain ints and numbers, what graphs mostly
// carry, are told apart inline; a held value is read out of line.
bool HoldsInt(const Reflect::Dynamic& value);
bool HoldsNumber(const Reflect::Dynamic& value);
inline bool IsInt(const Reflect::Dynamic& value) {
    using Kind = Reflect::Dynamic::Kind;
    return value.kind() == Kind::Int || (value.kind() == Kind::Value && HoldsInt(value));
}
inline bool IsNumber(const Reflect::Dynamic& value) {
    using Kind = Reflect::Dynamic::Kind;
    return value.kind() == Kind::Int || value.kind() == Kind::Number ||
           (value.kind() == Kind::Value && HoldsNumber(value));
}

// Receives what a reflected operation, property or field returns, as a graph keeps it: an
// engine object it borrows becomes a reference that reads as missing once the object is
// destroyed, and a routine returned by value is moved into a shared holder, so both outlive
// the call safely.
class ResultSink final : public Reflect::Sink {
  public:
    explicit ResultSink(const Reflect::Registry* registry) : writer_(registry) {}
    Reflect::Dynamic Take() { return writer_.Take(); }

    void WriteNull() override { writer_.WriteNull(); }
    void WriteBool(bool value) override { writer_.WriteBool(value); }
    void WriteInt(int64_t value) override { writer_.WriteInt(value); }
    void WriteNumber(double value) override { writer_.WriteNumber(value); }
    void WriteString(std::string_view value) override { writer_.WriteString(value); }
    void WriteVector(const glm::vec4& value, int dimension) override {
        writer_.WriteVector(value, dimension);
    }
    void WriteValue(const Value& value) override { writer_.WriteValue(value); }
    void WriteInstance(void* instance, const Reflect::TypeRef& type,
                       Reflect::Lifetime lifetime) override;
    void WriteShared(std::shared_ptr<void> instance, const Reflect::TypeRef& type) override {
        writer_.WriteShared(std::move(instance), type);
    }
    void BeginList(size_t count) override { writer_.BeginList(count); }
    void EndList() override { writer_.EndList(); }
    void BeginMap(size_t count) override { writer_.BeginMap(count); }
    void EndMap() override { writer_.EndMap(); }
    void WriteCallable(std::shared_ptr<Reflect::Callable> callable) override {
        writer_.WriteCallable(std::move(callable));
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) override { writer_.WriteBytes(bytes); }

  private:
    Reflect::DynamicWriter writer_;
};

}  // namespace Platform::Graph
