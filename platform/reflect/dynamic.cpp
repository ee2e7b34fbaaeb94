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
    return Dynamic(Kind::Bool, value);
}

Dynamic Dynamic::Int(int64_t value) {
    return Dynamic(Kind::Int, value);
}

Dynamic Dynamic::Number(double value) {
    return Dynamic(Kind::Number, value);
}

Dynamic Dynamic::String(std::string value) {
    return Dynamic(Kind::String, std::move(value));
}

Dynamic Dynamic::Vector(const glm::vec4& value, int dimension) {
    return Dynamic(Kind::Vector, VectorData{value, dimension});
}

Dynamic Dynamic::FromValue(Platform::Value value) {
    return Dynamic(Kind::Value, std::move(value));
}

Dynamic Dynamic::Instance(void* instance, const TypeRef& type, Lifetime lifetime,
                          const Registry* registry) {
    if (!instance) {
        return {};
    }
    InstanceData data{instance, &type, nullptr, registry};
    if (lifetime == Lifetime::Temporary && type.copy) {
        data.instance = type.copy(instance);
        lifetime = Lifetime::Owned;
    }
    if (lifetime == Lifetime::Owned) {
        if (!type.destroy) {
            throw std::logic_error("cannot own an instance of " + ShownName(registry, type));
        }
        data.owner = std::shared_ptr<void>(data.instance, type.destroy);
    }
    return Dynamic(Kind::Instance, std::move(data));
}

Dynamic Dynamic::Shared(std::shared_ptr<void> instance, const TypeRef& type) {
    if (!instance) {
        return {};
    }
    void* pointer = instance.get();
    return Dynamic(Kind::Shared, InstanceData{pointer, &type, std::move(instance), nullptr});
}

Dynamic Dynamic::List(std::vector<Dynamic> elements) {
    return Dynamic(Kind::List, std::move(elements));
}

Dynamic Dynamic::Map(std::vector<Dynamic> keysAndValues) {
    if (keysAndValues.size() % 2 != 0) {
        throw std::invalid_argument("a map needs a value for every key");
    }
    return Dynamic(Kind::Map, std::move(keysAndValues));
}

Dynamic Dynamic::FromCallable(std::shared_ptr<Platform::Reflect::Callable> callable) {
    if (!callable) {
        return {};
    }
    return Dynamic(Kind::Callable, std::move(callable));
}

Dynamic Dynamic::Bytes(std::vector<uint8_t> bytes) {
    return Dynamic(Kind::Bytes, std::move(bytes));
}

void* Dynamic::instance() const {
    const InstanceData* held = Held();
    return held ? held->instance : nullptr;
}

const TypeRef* Dynamic::instanceType() const {
    const InstanceData* held = Held();
    return held ? held->type : nullptr;
}

const std::shared_ptr<Platform::Reflect::Callable>& Dynamic::callable() const {
    static const std::shared_ptr<Platform::Reflect::Callable> none;
    const auto* callable = std::get_if<std::shared_ptr<Platform::Reflect::Callable>>(&data_);
    return callable ? *callable : none;
}

const std::vector<Dynamic>& Dynamic::items() const {
    static const std::vector<Dynamic> none;
    const auto* items = std::get_if<std::vector<Dynamic>>(&data_);
    return items ? *items : none;
}

void Dynamic::Mismatch(const char* expected) const {
    throw std::invalid_argument(std::string(expected) + " expected, got " + KindName(kind_));
}

bool Dynamic::ToBool() const {
    if (kind_ == Kind::Bool) {
        return std::get<bool>(data_);
    }
    if (kind_ == Kind::Value) {
        const auto& value = std::get<Platform::Value>(data_);
        if (value.kind() == Platform::Value::Kind::Bool) {
            return value.asBool();
        }
    }
    Mismatch("bool");
}

int64_t Dynamic::ToInt() const {
    switch (kind_) {
        case Kind::Int:
            return std::get<int64_t>(data_);
        case Kind::Number:
            return TruncateToInt(std::get<double>(data_));
        case Kind::Value: {
            const auto& value = std::get<Platform::Value>(data_);
            if (value.isNumber()) {
                return value.asInt();
            }
            break;
        }
        default:
            break;
    }
    Mismatch("integer");
}

double Dynamic::ToNumber() const {
    switch (kind_) {
        case Kind::Int:
            return static_cast<double>(std::get<int64_t>(data_));
        case Kind::Number:
            return std::get<double>(data_);
        case Kind::Value: {
            const auto& value = std::get<Platform::Value>(data_);
            if (value.isNumber()) {
                return value.asNumber();
            }
            break;
        }
        default:
            break;
    }
    Mismatch("number");
}

std::string Dynamic::ToString() const {
    if (kind_ == Kind::String) {
        return std::get<std::string>(data_);
    }
    if (kind_ == Kind::Value) {
        const auto& value = std::get<Platform::Value>(data_);
        if (value.kind() == Platform::Value::Kind::String) {
            return value.asString();
        }
    }
    Mismatch("string");
}

glm::vec4 Dynamic::ToVector(int dimension) const {
    const auto* vector = std::get_if<VectorData>(&data_);
    if (!vector || vector->dimension < dimension) {
        Mismatch("vector");
    }
    return vector->value;
}

Platform::Value Dynamic::ToValue() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return std::get<bool>(data_);
        case Kind::Int:
            return TruncateToInt(static_cast<double>(std::get<int64_t>(data_)));
        case Kind::Number:
            return std::get<double>(data_);
        case Kind::String:
            return std::get<std::string>(data_);
        case Kind::Value:
            return std::get<Platform::Value>(data_);
        case Kind::Instance: {
            const InstanceData& held = *Held();
            if (held.type->toObject) {
                return held.type->toObject(held.instance);
            }
            break;
        }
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
        const auto& value = std::get<Platform::Value>(data_);
        return value.isNull() ? nullptr : type.fromObject(value.asObject());
    }
    const InstanceData* held = Held();
    if (!held) {
        Mismatch("instance");
    }
    if (*held->type->type == *type.type) {
        return held->instance;
    }
    if (type.fromObject && held->type->toObject) {
        if (void* cast = type.fromObject(held->type->toObject(held->instance))) {
            return cast;
        }
    } else if (held->registry) {
        const TypeInfo* from = held->registry->Find(*held->type);
        const TypeInfo* to = held->registry->Find(type);
        if (from && to && from->IsDerivedFrom(*to)) {
            return from->Upcast(held->instance, *to);
        }
    }
    throw std::invalid_argument("an instance of " + ShownName(held->registry, type) +
                                " expected, got " + ShownName(held->registry, *held->type));
}

std::shared_ptr<void> Dynamic::ToShared(const TypeRef& type) const {
    if (kind_ == Kind::Null) {
        return nullptr;
    }
    if (kind_ != Kind::Shared || *Held()->type->type != *type.type) {
        Mismatch("shared instance");
    }
    return Held()->owner;
}

size_t Dynamic::Length() const {
    if (kind_ == Kind::List) {
        return items().size();
    }
    if (kind_ == Kind::Map) {
        return items().size() / 2;
    }
    Mismatch("list or map");
}

const Dynamic& Dynamic::Item(size_t index) const {
    const std::vector<Dynamic>& all = items();
    if (index >= all.size()) {
        throw std::out_of_range("element " + std::to_string(index) + " out of range");
    }
    return all[index];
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
    return callable();
}

std::vector<uint8_t> Dynamic::ToBytes() const {
    if (kind_ != Kind::Bytes) {
        Mismatch("bytes");
    }
    return std::get<std::vector<uint8_t>>(data_);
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
