#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/checked.h"
#include "platform/reflect/value_io.h"

namespace Platform::Reflect {

class Registry;

// An in-memory value tree: a Source over plain C++ data, and what DynamicWriter builds from a
// Sink's writes. It carries C++ arguments to a Callable of the far side, captures results, and
// serves callers that keep values themselves (graph ports, tests).
class Dynamic final : public Source {
  public:
    enum class Kind {
        Null,
        Bool,
        Int,
        Number,
        String,
        Vector,
        Value,
        Instance,
        Shared,
        List,
        Map,
        Callable,
        Bytes
    };

    Dynamic() {}
    Dynamic(const Dynamic& other) : Source(other), kind_(other.kind_), plain_(other.plain_) {
        if (IsHeavy(kind_)) {
            CopyHeavy(other);
        }
    }
    Dynamic(Dynamic&& other) noexcept : Source(other), kind_(other.kind_), plain_(other.plain_) {
        if (IsHeavy(kind_)) {
            MoveHeavy(other);
        }
    }
    Dynamic& operator=(const Dynamic& other) {
        if (IsHeavy(kind_) || IsHeavy(other.kind_)) {
            return AssignHeavy(other);
        }
        kind_ = other.kind_;
        plain_ = other.plain_;
        return *this;
    }
    Dynamic& operator=(Dynamic&& other) noexcept {
        if (IsHeavy(kind_) || IsHeavy(other.kind_)) {
            return AssignHeavy(std::move(other));
        }
        kind_ = other.kind_;
        plain_ = other.plain_;
        return *this;
    }
    ~Dynamic() override {
        if (IsHeavy(kind_)) {
            DestroyHeavy();
        }
    }

    static Dynamic Bool(bool value) {
        Dynamic d(Kind::Bool);
        d.plain_.integer = value ? 1 : 0;
        return d;
    }
    static Dynamic Int(int64_t value) {
        Dynamic d(Kind::Int);
        d.plain_.integer = value;
        return d;
    }
    static Dynamic Number(double value) {
        Dynamic d(Kind::Number);
        d.plain_.number = value;
        return d;
    }
    static Dynamic String(std::string value);
    static Dynamic Vector(const glm::vec4& value, int dimension);
    static Dynamic FromValue(Platform::Value value);
    // A Temporary instance is copied at once (kept as a pointer when the type cannot copy);
    // an Owned one is freed with the last copy of this value. `registry`, when given, lets
    // ToInstance convert to a base type.
    static Dynamic Instance(void* instance, const TypeRef& type, Lifetime lifetime,
                            const Registry* registry = nullptr);
    static Dynamic Shared(std::shared_ptr<void> instance, const TypeRef& type);
    static Dynamic List(std::vector<Dynamic> elements);
    // Keys and values alternate: key, value, key, value...
    static Dynamic Map(std::vector<Dynamic> keysAndValues);
    static Dynamic FromCallable(std::shared_ptr<Platform::Reflect::Callable> callable);
    static Dynamic Bytes(std::vector<uint8_t> bytes);

    Kind kind() const { return kind_; }
    // Makes this value null, releasing what it held.
    void Clear() noexcept {
        if (IsHeavy(kind_)) {
            DestroyHeavy();
        }
        kind_ = Kind::Null;
    }
    // Instance and Shared: the instance and its type; nullptr for other kinds.
    void* instance() const;
    const TypeRef* instanceType() const;
    // Callable: the callable; an empty pointer for other kinds.
    const std::shared_ptr<Platform::Reflect::Callable>& callable() const;
    // List: the elements; Map: keys and values alternating; empty for other kinds.
    const std::vector<Dynamic>& items() const;

    bool IsNull() const override { return kind_ == Kind::Null; }
    bool ToBool() const override { return kind_ == Kind::Bool ? plain_.integer != 0 : OtherBool(); }
    int64_t ToInt() const override { return kind_ == Kind::Int ? plain_.integer : OtherInt(); }
    double ToNumber() const override {
        if (kind_ == Kind::Number) {
            return plain_.number;
        }
        return kind_ == Kind::Int ? static_cast<double>(plain_.integer) : OtherNumber();
    }
    std::string ToString() const override;
    glm::vec4 ToVector(int dimension) const override;
    // Plain bools, ints (clamped to the int range) and numbers convert inline.
    Platform::Value ToValue() const override {
        switch (kind_) {
            case Kind::Bool:
                return plain_.integer != 0;
            case Kind::Int:
                return ClampToInt(plain_.integer);
            case Kind::Number:
                return plain_.number;
            default:
                break;
        }
        return OtherValue();
    }
    void* ToInstance(const TypeRef& type) const override;
    std::shared_ptr<void> ToShared(const TypeRef& type) const override;
    size_t Length() const override;
    const Source& Element(size_t index) const override;
    const Source& Key(size_t index) const override;
    const Source& MapValue(size_t index) const override;
    std::shared_ptr<Platform::Reflect::Callable> ToCallable(
        const Signature& signature) const override;
    std::vector<uint8_t> ToBytes() const override;

  private:
    struct VectorData {
        float components[4];
        int dimension;
    };
    struct InstanceData {
        void* instance;
        const TypeRef* type;
        std::shared_ptr<void> owner;  // keeps Owned, copied and Shared instances alive
        const Registry* registry;
    };
    // What bools (0 or 1), ints and numbers hold: one word, copied as it was written.
    union Plain {
        int64_t integer;
        double number;
    };

    explicit Dynamic(Kind kind) : kind_(kind) {}
    static bool IsHeavy(Kind kind) { return kind >= Kind::String; }
    Dynamic& AssignHeavy(const Dynamic& other);
    Dynamic& AssignHeavy(Dynamic&& other) noexcept;
    // The member of `other`'s kind, made in this value (which holds none).
    void CopyHeavy(const Dynamic& other);
    void MoveHeavy(Dynamic& other) noexcept;
    void DestroyHeavy() noexcept;
    // The conversions of the kinds other than the one each accessor reads at once.
    bool OtherBool() const;
    int64_t OtherInt() const;
    double OtherNumber() const;
    Platform::Value OtherValue() const;
    [[noreturn]] void Mismatch(const char* expected) const;
    const Dynamic& Item(size_t index) const;
    const InstanceData* Held() const {
        return kind_ == Kind::Instance || kind_ == Kind::Shared ? &held_ : nullptr;
    }

    // Only the member of the kind is alive, so copying a number copies a number: graphs copy
    // values on every pull.
    Kind kind_ = Kind::Null;
    Plain plain_{};
    union {
        std::string string_;          // String
        VectorData vector_;           // Vector
        Platform::Value value_;       // Value
        InstanceData held_;           // Instance, Shared
        std::vector<Dynamic> items_;  // List, Map (keys and values alternating)
        std::shared_ptr<Platform::Reflect::Callable> callable_;  // Callable
        std::vector<uint8_t> bytes_;                             // Bytes
    };
};

// A Sink that builds one Dynamic.
class DynamicWriter final : public Sink {
  public:
    explicit DynamicWriter(const Registry* registry = nullptr) : registry_(registry) {}

    // The value written so far (null before any write); the writer starts over.
    Dynamic Take();

    void WriteNull() override { Put(Dynamic()); }
    void WriteBool(bool value) override { Put(Dynamic::Bool(value)); }
    void WriteInt(int64_t value) override { Put(Dynamic::Int(value)); }
    void WriteNumber(double value) override { Put(Dynamic::Number(value)); }
    void WriteString(std::string_view value) override { Put(Dynamic::String(std::string(value))); }
    void WriteVector(const glm::vec4& value, int dimension) override {
        Put(Dynamic::Vector(value, dimension));
    }
    void WriteValue(const Platform::Value& value) override { Put(Dynamic::FromValue(value)); }
    void WriteInstance(void* instance, const TypeRef& type, Lifetime lifetime) override {
        Put(Dynamic::Instance(instance, type, lifetime, registry_));
    }
    void WriteShared(std::shared_ptr<void> instance, const TypeRef& type) override {
        Put(Dynamic::Shared(std::move(instance), type));
    }
    void BeginList(size_t count) override;
    void EndList() override;
    void BeginMap(size_t count) override;
    void EndMap() override;
    void WriteCallable(std::shared_ptr<Platform::Reflect::Callable> callable) override {
        Put(Dynamic::FromCallable(std::move(callable)));
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) override { Put(Dynamic::Bytes(bytes)); }

  private:
    void Put(Dynamic value);

    const Registry* registry_;
    Dynamic result_;
    std::vector<std::pair<bool, std::vector<Dynamic>>> open_;  // (is map, items) per level
};

// Arguments held as Dynamic values.
class DynamicArguments final : public Arguments {
  public:
    DynamicArguments() = default;
    explicit DynamicArguments(std::vector<Dynamic> values) : values_(std::move(values)) {}
    void Add(Dynamic value) { values_.push_back(std::move(value)); }
    size_t Count() const override { return values_.size(); }
    const Source& At(size_t index) const override;

  private:
    std::vector<Dynamic> values_;
};

}  // namespace Platform::Reflect
