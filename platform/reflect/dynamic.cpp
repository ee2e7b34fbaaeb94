/*
 * Keeps one value of varying kind in a tagged union, converts it on request, and builds such
 * values from a stream of writes. kind_ says which union member is alive, and copying, moving and
 * destroying switch on it. A kind with no conversion to what is asked ends in Mismatch, which
 * throws. DynamicWriter stacks the open lists and maps: Put adds a write to the innermost one, and
 * closing a level puts the finished container into the level around it.
 */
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

// Indexed by the value of the kind, so the order must follow Dynamic::Kind: Kind::List is 9 and
// reads "list".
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
    // __cxa_demangle allocates with malloc, hence free, which runs after the returned string has
    // copied the text.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.type->name();
}

}  // namespace

// A copy that throws leaves this value as it was, since nothing here is destroyed before the copy
// is complete.
Dynamic& Dynamic::AssignHeavy(const Dynamic& other) {
    if (this != &other) {
        // Through a copy: `other` may live inside this value.
        Dynamic copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Dynamic& Dynamic::AssignHeavy(Dynamic&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    // Taken first: `other` may live inside this value.
    Dynamic taken(std::move(other));
    // The old member goes first because the new one is built in the same union storage. The
    // emptied member of `taken` is destroyed with it.
    if (IsHeavy(kind_)) {
        DestroyHeavy();
    }
    kind_ = taken.kind_;
    plain_ = taken.plain_;
    if (IsHeavy(kind_)) {
        MoveHeavy(taken);
    }
    return *this;
}

// Placement new starts the member's lifetime in raw storage, where an assignment would need an
// object already there; the trivial VectorData can be assigned. Lists and maps copy element by
// element, but a copied Instance or Shared points at the same object and shares its owner.
void Dynamic::CopyHeavy(const Dynamic& other) {
    switch (other.kind_) {
        case Kind::String:
            new (&string_) std::string(other.string_);
            break;
        case Kind::Vector:
            vector_ = other.vector_;
            break;
        case Kind::Value:
            new (&value_) Platform::Value(other.value_);
            break;
        case Kind::Instance:
        case Kind::Shared:
            new (&held_) InstanceData(other.held_);
            break;
        case Kind::List:
        case Kind::Map:
            new (&items_) std::vector<Dynamic>(other.items_);
            break;
        case Kind::Callable:
            new (&callable_) std::shared_ptr<Platform::Reflect::Callable>(other.callable_);
            break;
        case Kind::Bytes:
            new (&bytes_) std::vector<uint8_t>(other.bytes_);
            break;
        default:
            break;
    }
}

// The source keeps its kind and a moved-from member, which its own destructor still destroys.
// Moving from a Dynamic therefore does not make it null.
void Dynamic::MoveHeavy(Dynamic& other) noexcept {
    switch (other.kind_) {
        case Kind::String:
            new (&string_) std::string(std::move(other.string_));
            break;
        case Kind::Vector:
            vector_ = other.vector_;
            break;
        case Kind::Value:
            new (&value_) Platform::Value(std::move(other.value_));
            break;
        case Kind::Instance:
        case Kind::Shared:
            new (&held_) InstanceData(std::move(other.held_));
            break;
        case Kind::List:
        case Kind::Map:
            new (&items_) std::vector<Dynamic>(std::move(other.items_));
            break;
        case Kind::Callable:
            new (&callable_)
                std::shared_ptr<Platform::Reflect::Callable>(std::move(other.callable_));
            break;
        case Kind::Bytes:
            new (&bytes_) std::vector<uint8_t>(std::move(other.bytes_));
            break;
        default:
            break;
    }
}

// Leaves kind_ as it is: a caller that goes on using the value must set a new kind, or the member
// would be destroyed twice.
void Dynamic::DestroyHeavy() noexcept {
    switch (kind_) {
        case Kind::String:
            string_.~basic_string();
            break;
        case Kind::Value:
            value_.~Value();
            break;
        case Kind::Instance:
        case Kind::Shared:
            held_.~InstanceData();
            break;
        case Kind::List:
        case Kind::Map:
            items_.~vector();
            break;
        case Kind::Callable:
            callable_.~shared_ptr();
            break;
        case Kind::Bytes:
            bytes_.~vector();
            break;
        default:
            break;
    }
}

Dynamic Dynamic::String(std::string value) {
    // The kind stays Null until the member exists, so the destructor cannot meet one that was not
    // made.
    Dynamic d;
    new (&d.string_) std::string(std::move(value));
    d.kind_ = Kind::String;
    return d;
}

Dynamic Dynamic::Vector(const glm::vec4& value, int dimension) {
    // The kind can come first here, as the member is trivial.
    Dynamic d(Kind::Vector);
    d.vector_ = {{value.x, value.y, value.z, value.w}, dimension};
    return d;
}

Dynamic Dynamic::FromValue(Platform::Value value) {
    Dynamic d;
    new (&d.value_) Platform::Value(std::move(value));
    d.kind_ = Kind::Value;
    return d;
}

// The value keeps the addresses of `type` and `registry`, so both must outlive it and its copies.
// A null instance gives a null value.
Dynamic Dynamic::Instance(void* instance, const TypeRef& type, Lifetime lifetime,
                          const Registry* registry) {
    Dynamic d;
    if (!instance) {
        return d;
    }
    InstanceData data{instance, &type, nullptr, registry};
    // The copy becomes Owned, so the next block gives it an owner. A Temporary whose type has no
    // copy passes both blocks without one and is usable as long as the caller's object lives.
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
    new (&d.held_) InstanceData(std::move(data));
    d.kind_ = Kind::Instance;
    return d;
}

Dynamic Dynamic::Shared(std::shared_ptr<void> instance, const TypeRef& type) {
    Dynamic d;
    if (!instance) {
        return d;
    }
    void* pointer = instance.get();
    // With no registry here, ToInstance cannot take a Shared value to a registered base; it needs
    // the same type or a conversion through objects.
    new (&d.held_) InstanceData{pointer, &type, std::move(instance), nullptr};
    d.kind_ = Kind::Shared;
    return d;
}

Dynamic Dynamic::List(std::vector<Dynamic> elements) {
    Dynamic d;
    new (&d.items_) std::vector<Dynamic>(std::move(elements));
    d.kind_ = Kind::List;
    return d;
}

Dynamic Dynamic::Map(std::vector<Dynamic> keysAndValues) {
    if (keysAndValues.size() % 2 != 0) {
        throw std::invalid_argument("a map needs a value for every key");
    }
    // Lists and maps share items_, so changing the kind is enough: the items k1, v1, k2, v2 give a
    // map of Length 2.
    Dynamic d = List(std::move(keysAndValues));
    d.kind_ = Kind::Map;
    return d;
}

Dynamic Dynamic::FromCallable(std::shared_ptr<Platform::Reflect::Callable> callable) {
    Dynamic d;
    if (!callable) {
        return d;
    }
    new (&d.callable_) std::shared_ptr<Platform::Reflect::Callable>(std::move(callable));
    d.kind_ = Kind::Callable;
    return d;
}

Dynamic Dynamic::Bytes(std::vector<uint8_t> bytes) {
    Dynamic d;
    new (&d.bytes_) std::vector<uint8_t>(std::move(bytes));
    d.kind_ = Kind::Bytes;
    return d;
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
    return kind_ == Kind::Callable ? callable_ : none;
}

const std::vector<Dynamic>& Dynamic::items() const {
    static const std::vector<Dynamic> none;
    return kind_ == Kind::List || kind_ == Kind::Map ? items_ : none;
}

void Dynamic::Mismatch(const char* expected) const {
    throw std::invalid_argument(std::string(expected) + " expected, got " + KindName(kind_));
}

bool Dynamic::OtherBool() const {
    // Numbers do not count as bools: an Int of 1 ends in Mismatch.
    if (kind_ == Kind::Value) {
        if (value_.kind() == Platform::Value::Kind::Bool) {
            return value_.asBool();
        }
    }
    Mismatch("bool");
}

int64_t Dynamic::OtherInt() const {
    switch (kind_) {
        case Kind::Number:
            return TruncateToInt(plain_.number);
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

double Dynamic::OtherNumber() const {
    if (kind_ == Kind::Value && value_.isNumber()) {
        return value_.asNumber();
    }
    Mismatch("number");
}

std::string Dynamic::ToString() const {
    if (kind_ == Kind::String) {
        return string_;
    }
    if (kind_ == Kind::Value) {
        if (value_.kind() == Platform::Value::Kind::String) {
            return value_.asString();
        }
    }
    Mismatch("string");
}

glm::vec4 Dynamic::ToVector(int dimension) const {
    // A longer vector can be read as a shorter one, not the reverse: a stored dimension of 4
    // satisfies a request for 3, a stored 2 throws.
    if (kind_ != Kind::Vector || vector_.dimension < dimension) {
        Mismatch("vector");
    }
    const float* c = vector_.components;
    return {c[0], c[1], c[2], c[3]};
}

Platform::Value Dynamic::OtherValue() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::String:
            return string_;
        case Kind::Value:
            return value_;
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
        return value_.isNull() ? nullptr : type.fromObject(value_.asObject());
    }
    const InstanceData* held = Held();
    if (!held) {
        Mismatch("instance");
    }
    // Compares the type_info objects, not the TypeRef addresses, so two TypeRefs of one C++ type
    // match.
    if (*held->type->type == *type.type) {
        return held->instance;
    }
    // When both types convert through objects, that answer is final: a null cast leads to the
    // exception below without asking the registry.
    if (type.fromObject && held->type->toObject) {
        if (void* cast = type.fromObject(held->type->toObject(held->instance))) {
            return cast;
        }
    } else if (held->registry) {
        const TypeInfo* from = held->registry->Find(*held->type);
        const TypeInfo* to = held->registry->Find(type);
        // Goes from derived to base, not back. Upcast supplies the pointer, because a base part
        // may sit at another address than the whole object.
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
    // The type must match exactly, with no step to a base as in ToInstance. An Instance is refused
    // even when it has an owner.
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
    // Entry 2 of a map has its key at item 4 and its value at item 5.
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
    return bytes_;
}

Dynamic DynamicWriter::Take() {
    if (!open_.empty()) {
        throw std::logic_error("a list or map is still open");
    }
    // The null put in place matters: a moved-from Dynamic keeps its kind, so the next Take would
    // otherwise not start from null.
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
    // The level is popped before Put, so the list lands in the level around it, or in result_ when
    // none is left. BeginList, WriteInt(1), BeginList, WriteInt(2), EndList, EndList takes the
    // depth through 1, 1, 2, 2, 1, 0 and gives [1, [2]].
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
    // Dynamic::Map throws when a key was written without its value; the level is already closed by
    // then.
    Put(Dynamic::Map(std::move(items)));
}

void DynamicWriter::Put(Dynamic value) {
    // With no level open, a second write replaces the first.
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
    // The reference points into values_, so a later Add can invalidate it.
    return values_[index];
}

}  // namespace Platform::Reflect
