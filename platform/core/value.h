#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/ref.h"

namespace Platform {

// A plain (non-engine) object or a script value carried in a Value. Identity is the address
// returned by `identity()`; two boxes of the same thing compare equal.
class BoxedObject {
  public:
    virtual ~BoxedObject() = default;
    virtual const void* identity() const { return this; }
    virtual std::string typeName() const { return "object"; }
};

// The dynamic "object" of the game code: null, bool, int, number, string, a reference to an
// engine object, or a boxed plain object / script value. Strings compare by text, numbers by
// kind and value, objects by identity. A destroyed engine object reads as null.
class Value {
  public:
    enum class Kind { Null, Bool, Int, Number, String, Object, Boxed };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int32_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Object* object);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& ref) : Value(static_cast<Object*>(ref.get())) {}
    Value(std::shared_ptr<BoxedObject> boxed);

    // A reference to an engine object that stays one when the object is destroyed (it then
    // reads as null, yet refersToObject tells it was set); nothing for an unassigned handle.
    static Value Reference(const Ref<Object>& ref);

    Kind kind() const {
        switch (data_.index()) {
            case 1:
                return Kind::Bool;
            case 2:
                return Kind::Int;
            case 3:
                return Kind::Number;
            case 4:
                return Kind::String;
            case 5:
                return *std::get_if<Ref<Object>>(&data_) ? Kind::Object : Kind::Null;
            case 6:
                return Kind::Boxed;
            default:
                return Kind::Null;
        }
    }
    // True for an object reference, also once its object is destroyed.
    bool refersToObject() const { return std::holds_alternative<Ref<Object>>(data_); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Number; }

    bool asBool() const;
    int32_t asInt() const;                // numbers truncate toward zero; other kinds give 0
    double asNumber() const;              // ints widen; other kinds give 0
    const std::string& asString() const;  // empty for other kinds
    Object* asObject() const;             // nullptr for other kinds or a destroyed object
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(asObject());
    }
    const std::shared_ptr<BoxedObject>& asBoxed() const;

    bool operator==(const Value& other) const;
    size_t Hash() const;
    // A short text for logs: "null", "True", "5", "2.5", the string, or the object's name.
    std::string ToString() const;

  private:
    std::variant<std::monostate, bool, int32_t, double, std::string, Ref<Object>,
                 std::shared_ptr<BoxedObject>>
        data_;
};

}  // namespace Platform

template <>
struct std::hash<Platform::Value> {
    size_t operator()(const Platform::Value& value) const noexcept { return value.Hash(); }
};
