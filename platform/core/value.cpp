/*
 * Builds, reads, compares, hashes and prints the variant inside a Value. Every comparison, hash
 * and text starts from kind(), which turns a reference to a destroyed object into Null, so those
 * operations treat it exactly like a plain null. The typed getters test the stored alternative
 * instead and return a neutral default on a mismatch, without throwing.
 */
#include "platform/core/value.h"

#include <fmt/format.h>

#include "platform/core/checked.h"

namespace Platform {

Value::Value(Object* object) {
    // A null pointer leaves the variant empty, so refersToObject() is false; Reference() is the
    // way to keep a reference whose object is gone.
    if (object) {
        data_ = Ref<Object>(object);
    }
}

Value Value::Reference(const Ref<Object>& ref) {
    Value value;
    if (ref.wasAssigned()) {
        value.data_ = ref;
    }
    return value;
}

Value::Value(std::shared_ptr<BoxedObject> boxed) {
    // An empty pointer stays Null, because comparison, hashing and printing dereference a Boxed
    // value without checking it.
    if (boxed) {
        data_ = std::move(boxed);
    }
}

bool Value::asBool() const {
    const bool* b = std::get_if<bool>(&data_);
    return b && *b;
}

int32_t Value::asInt() const {
    if (const int32_t* i = std::get_if<int32_t>(&data_)) {
        return *i;
    }
    if (const double* d = std::get_if<double>(&data_)) {
        // A Number of 2.9 reads as 2; a Bool or a String such as "5" is not converted and gives 0.
        return TruncateToInt(*d);
    }
    return 0;
}

double Value::asNumber() const {
    if (const int32_t* i = std::get_if<int32_t>(&data_)) {
        return *i;
    }
    if (const double* d = std::get_if<double>(&data_)) {
        return *d;
    }
    return 0;
}

const std::string& Value::asString() const {
    // Returned by reference, so the fallback has to outlive the call.
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&data_);
    return s ? *s : empty;
}

Object* Value::asObject() const {
    const Ref<Object>* ref = std::get_if<Ref<Object>>(&data_);
    return ref ? ref->get() : nullptr;
}

const std::shared_ptr<BoxedObject>& Value::asBoxed() const {
    static const std::shared_ptr<BoxedObject> none;
    const auto* boxed = std::get_if<std::shared_ptr<BoxedObject>>(&data_);
    return boxed ? *boxed : none;
}

bool Value::operator==(const Value& other) const {
    Kind k = kind();
    // Kinds must match first: Int 1 and Number 1.0 are unequal, while null equals a destroyed
    // object's reference.
    if (k != other.kind()) {
        return false;
    }
    switch (k) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return asBool() == other.asBool();
        case Kind::Int:
            return asInt() == other.asInt();
        case Kind::Number:
            return asNumber() == other.asNumber();
        case Kind::String:
            return asString() == other.asString();
        case Kind::Object:
            return std::get<Ref<Object>>(data_) == std::get<Ref<Object>>(other.data_);
        case Kind::Boxed:
            return asBoxed()->identity() == other.asBoxed()->identity();
    }
    return false;
}

// Branches on kind() as operator== does, so a destroyed reference hashes to 0 just like the null
// it equals.
size_t Value::Hash() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return asBool() ? 1 : 2;
        case Kind::Int:
            return std::hash<int32_t>{}(asInt());
        case Kind::Number:
            return std::hash<double>{}(asNumber());
        case Kind::String:
            return std::hash<std::string>{}(asString());
        case Kind::Object:
            return std::hash<Ref<Object>>{}(std::get<Ref<Object>>(data_));
        case Kind::Boxed:
            return std::hash<const void*>{}(asBoxed()->identity());
    }
    return 0;
}

std::string Value::ToString() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return asBool() ? "True" : "False";
        case Kind::Int:
            return std::to_string(asInt());
        case Kind::Number:
            return fmt::format("{}", asNumber());
        case Kind::String:
            return asString();
        case Kind::Object:
            // kind() reports Object only while the reference is live, so the pointer is not null
            // here.
            return asObject()->name();
        case Kind::Boxed:
            return asBoxed()->typeName();
    }
    return "";
}

}  // namespace Platform
