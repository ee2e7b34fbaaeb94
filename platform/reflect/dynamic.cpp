#include "platform/reflect/dynamic.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/checked.h"
#include "platform/reflect/registry.h"

namespace Platform::Reflect {

namespace {

const char* KindName(Dynamic::Kind kind) {
    static const char* const names[] = {"null",   "bool",     "int",      "number", "string",
                                        "vector", "value",    "instance", "shared", "list",
                                        "map",    "callable", "bytes"};
    return names[static_cast<int>(kind)];
}

// The name messages show for `type`: the registry's name for scripts ("Platform.Rect") when
// it knows the type, else the C++ name, demangled.
std::string ShownName(const Registry* registry, const TypeRef& type) {
    if (const TypeInfo* info = registry ? registry->Find(type) : nullptr) {
        return info->scriptName;
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.type->name();
}

}  // namespace

Dynamic Dynamic::Bool(bool value) {
    Dynamic d(Kind::Bool);
    d.bool_ = value;
    return d;
}

Dynamic Dynamic::Int(int64_t value) {
    Dynamic d(Kind::Int);
    d.int_ = value;
    return d;
}

Dynamic Dynamic::Number(double value) {
    Dynamic d(Kind::Number);
    d.number_ = value;
    return d;
}

Dynamic Dynamic::String(std::string value) {
    Dynamic d(Kind::String);
    d.string_ = std::move(value);
    return d;
}

Dynamic Dynamic::Vector(const glm::vec4& value, int dimension) {
    Dynamic d(Kind::Vector);
    d.vector_ = value;
    d.dimension_ = dimension;
    return d;
}

Dynamic Dynamic::FromValue(Platform::Value value) {
    Dynamic d(Kind::Value);
    d.value_ = std::move(value);
    return d;
}

Dynamic Dynamic::Instance(void* instance, const TypeRef& type, Lifetime lifetime,
                          const Registry* registry) {
    Dynamic d;
    if (!instance) {
        return d;
    }
    d.kind_ = Kind::Instance;
    d.type_ = &type;
    d.registry_ = registry;
    d.instance_ = instance;
    if (lifetime == Lifetime::Temporary && type.copy) {
        d.instance_ = type.copy(instance);
        lifetime = Lifetime::Owned;
    }
    if (lifetime == Lifetime::Owned) {
        if (!type.destroy) {
            throw std::logic_error("cannot own an instance of " + ShownName(registry, type));
        }
        d.owner_ = std::shared_ptr<void>(d.instance_, type.destroy);
    }
    return d;
}

Dynamic Dynamic::Shared(std::shared_ptr<void> instance, const TypeRef& type) {
    Dynamic d;
    if (!instance) {
        return d;
    }
    d.kind_ = Kind::Shared;
    d.type_ = &type;
    d.instance_ = instance.get();
    d.owner_ = std::move(instance);
    return d;
}

Dynamic Dynamic::List(std::vector<Dynamic> elements) {
    Dynamic d(Kind::List);
    d.items_ = std::move(elements);
    return d;
}

Dynamic Dynamic::Map(std::vector<Dynamic> keysAndValues) {
    if (keysAndValues.size() % 2 != 0) {
        throw std::invalid_argument("a map needs a value for every key");
    }
    Dynamic d(Kind::Map);
    d.items_ = std::move(keysAndValues);
    return d;
}

Dynamic Dynamic::FromCallable(std::shared_ptr<Platform::Reflect::Callable> callable) {
    Dynamic d;
    if (!callable) {
        return d;
    }
    d.kind_ = Kind::Callable;
    d.callable_ = std::move(callable);
    return d;
}

Dynamic Dynamic::Bytes(std::vector<uint8_t> bytes) {
    Dynamic d(Kind::Bytes);
    d.bytes_ = std::move(bytes);
    return d;
}

void Dynamic::Mismatch(const char* expected) const {
    throw std::invalid_argument(std::string(expected) + " expected, got " + KindName(kind_));
}

bool Dynamic::ToBool() const {
    if (kind_ == Kind::Bool) {
        return bool_;
    }
    if (kind_ == Kind::Value && value_.kind() == Platform::Value::Kind::Bool) {
        return value_.asBool();
    }
    Mismatch("bool");
}

int64_t Dynamic::ToInt() const {
    switch (kind_) {
        case Kind::Int:
            return int_;
        case Kind::Number:
            return TruncateToInt(number_);
        case Kind::Value:
            if (value_.isNumber()) {
                return value_.asInt();
            }
            break;
        default:
            break;
    }
    Mismatch("integer");
}

double Dynamic::ToNumber() const {
    switch (kind_) {
        case Kind::Int:
            return static_cast<double>(int_);
        case Kind::Number:
            return number_;
        case Kind::Value:
            if (value_.isNumber()) {
                return value_.asNumber();
            }
            break;
        default:
            break;
    }
    Mismatch("number");
}

std::string Dynamic::ToString() const {
    if (kind_ == Kind::String) {
        return string_;
    }
    if (kind_ == Kind::Value && value_.kind() == Platform::Value::Kind::String) {
        return value_.asString();
    }
    Mismatch("string");
}

glm::vec4 Dynamic::ToVector(int dimension) const {
    if (kind_ != Kind::Vector || dimension_ < dimension) {
        Mismatch("vector");
    }
    return vector_;
}

Platform::Value Dynamic::ToValue() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return bool_;
        case Kind::Int:
            return TruncateToInt(static_cast<double>(int_));
        case Kind::Number:
            return number_;
        case Kind::String:
            return string_;
        case Kind::Value:
            return value_;
        case Kind::Instance:
            if (type_->toObject) {
                return type_->toObject(instance_);
            }
            break;
        default:
            break;
    }
    Mismatch("value");
}

void* Dynamic::ToInstance(const TypeRef& type) const {
    if (kind_ == Kind::Null) {
        return nullptr;
    }
    if (kind_ == Kind::Value && type.fromObject) {
        return value_.isNull() ? nullptr : type.fromObject(value_.asObject());
    }
    if (kind_ != Kind::Instance && kind_ != Kind::Shared) {
        Mismatch("instance");
    }
    if (*type_->type == *type.type) {
        return instance_;
    }
    if (type.fromObject && type_->toObject) {
        if (void* cast = type.fromObject(type_->toObject(instance_))) {
            return cast;
        }
    } else if (registry_) {
        const TypeInfo* from = registry_->Find(*type_);
        const TypeInfo* to = registry_->Find(type);
        if (from && to && from->IsDerivedFrom(*to)) {
            return from->Upcast(instance_, *to);
        }
    }
    throw std::invalid_argument("an instance of " + ShownName(registry_, type) + " expected, got " +
                                ShownName(registry_, *type_));
}

std::shared_ptr<void> Dynamic::ToShared(const TypeRef& type) const {
    if (kind_ == Kind::Null) {
        return nullptr;
    }
    if (kind_ != Kind::Shared || *type_->type != *type.type) {
        Mismatch("shared instance");
    }
    return owner_;
}

size_t Dynamic::Length() const {
    if (kind_ == Kind::List) {
        return items_.size();
    }
    if (kind_ == Kind::Map) {
        return items_.size() / 2;
    }
    Mismatch("list or map");
}

const Dynamic& Dynamic::Item(size_t index) const {
    if (index >= items_.size()) {
        throw std::out_of_range("element " + std::to_string(index) + " out of range");
    }
    return items_[index];
}

const Source& Dynamic::Element(size_t index) const {
    if (kind_ != Kind::List) {
        Mismatch("list");
    }
    return Item(index);
}

const Source& Dynamic::Key(size_t index) const {
    if (kind_ != Kind::Map) {
        Mismatch("map");
    }
    return Item(index * 2);
}

const Source& Dynamic::MapValue(size_t index) const {
    if (kind_ != Kind::Map) {
        Mismatch("map");
    }
    return Item(index * 2 + 1);
}

std::shared_ptr<Platform::Reflect::Callable> Dynamic::ToCallable(const Signature&) const {
    if (kind_ == Kind::Null) {
        return nullptr;
    }
    if (kind_ != Kind::Callable) {
        Mismatch("callable");
    }
    return callable_;
}

std::vector<uint8_t> Dynamic::ToBytes() const {
    if (kind_ != Kind::Bytes) {
        Mismatch("bytes");
    }
    return bytes_;
}

Dynamic DynamicWriter::Take() {
    if (!open_.empty()) {
        throw std::logic_error("a list or map is still open");
    }
    return std::exchange(result_, Dynamic());
}

void DynamicWriter::BeginList(size_t count) {
    open_.emplace_back(false, std::vector<Dynamic>());
    open_.back().second.reserve(count);
}

void DynamicWriter::BeginMap(size_t count) {
    open_.emplace_back(true, std::vector<Dynamic>());
    open_.back().second.reserve(count * 2);
}

void DynamicWriter::EndList() {
    if (open_.empty() || open_.back().first) {
        throw std::logic_error("EndList without BeginList");
    }
    auto items = std::move(open_.back().second);
    open_.pop_back();
    Put(Dynamic::List(std::move(items)));
}

void DynamicWriter::EndMap() {
    if (open_.empty() || !open_.back().first) {
        throw std::logic_error("EndMap without BeginMap");
    }
    auto items = std::move(open_.back().second);
    open_.pop_back();
    Put(Dynamic::Map(std::move(items)));
}

void DynamicWriter::Put(Dynamic value) {
    if (open_.empty()) {
        result_ = std::move(value);
    } else {
        open_.back().second.push_back(std::move(value));
    }
}

const Source& DynamicArguments::At(size_t index) const {
    if (index >= values_.size()) {
        throw std::out_of_range("argument " + std::to_string(index) + " missing");
    }
    return values_[index];
}

}  // namespace Platform::Reflect
