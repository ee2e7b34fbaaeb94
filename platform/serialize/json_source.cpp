/*
 * Reads one JSON value, or an object member's name used as a map key, as the C++ kind a reflected
 * setter asks for, and fails with the value's path on a mismatch. Scalars are converted on
 * request; containers make their child sources on first access and keep them. References are
 * resolved through the context, while other objects are built with ReadFields and CallAfterLoad,
 * which make new sources for nested values. Built instances are held in built_, so a raw pointer
 * to one is valid only while its source lives.
 */
#include "platform/serialize/json_source.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/assets/asset_reference.h"
#include "platform/core/checked.h"
#include "platform/core/mismatch.h"
#include "platform/reflect/dynamic.h"
#include "platform/serialize/json_found.h"
#include "platform/serialize/object_reader.h"

namespace Platform::Serialize {

namespace {

using simdjson::dom::element_type;

// An optional is read as the type it holds, through as many layers as there are; an absent value
// shows up in IsNull, not in the type.
const Reflect::TypeRef* Unwrapped(const Reflect::TypeRef* type) {
    while (type && type->kind == Reflect::TypeKind::Optional) {
        type = type->element;
    }
    return type;
}

bool IsNumber(element_type type) {
    return type == element_type::INT64 || type == element_type::UINT64 ||
           type == element_type::DOUBLE;
}

// Whether `value` fits an integer of `bits` bits (64 when unknown).
bool Fits(int64_t value, const Reflect::TypeRef* type) {
    // Unknown, non-integer and 64-bit types have no narrower range to check, so only a negative
    // value for an unsigned type is refused. Returning here also avoids a shift by 64 or more,
    // which would be undefined.
    if (!type || type->kind != Reflect::TypeKind::Int || type->bits >= 64 || type->bits <= 0) {
        return !(type && type->isUnsigned && value < 0);
    }
    if (type->isUnsigned) {
        return value >= 0 && value < (int64_t{1} << type->bits);
    }
    // For 8 bits the limit is 128, which allows -128 to 127; the unsigned branch above allows 0 to
    // 255.
    int64_t limit = int64_t{1} << (type->bits - 1);
    return value >= -limit && value < limit;
}

}  // namespace

JsonSource::JsonSource(simdjson::dom::element value, std::string path,
                       const Reflect::TypeRef* expected, ReadContext& context)
    : value_(value), path_(std::move(path)), expected_(Unwrapped(expected)), context_(&context) {}

JsonSource JsonSource::Key(std::string key, std::string path, const Reflect::TypeRef* expected,
                           ReadContext& context) {
    // value_ stays a default element with no document behind it, so methods must test IsStringKey
    // before they touch value_.
    JsonSource source(simdjson::dom::element(), std::move(path), expected, context);
    source.key_ = std::move(key);
    return source;
}

void JsonSource::Fail(std::string_view expected) const {
    context_->Fail(path_, Mismatch(expected, Found()));
}

std::string JsonSource::Found() const {
    return IsStringKey() ? FoundText(*key_) : DescribeJson(value_);
}

bool JsonSource::IsNull() const {
    return !IsStringKey() && value_.type() == element_type::NULL_VALUE;
}

bool JsonSource::ToBool() const {
    if (IsStringKey() || value_.type() != element_type::BOOL) {
        Fail("true or false");
    }
    return value_.get_bool().value();
}

int64_t JsonSource::ToInt() const {
    bool isEnum = expected_ && expected_->kind == Reflect::TypeKind::Enum;
    const char* expectation = isEnum ? "an enumeration member's number or name" : "an integer";
    std::optional<std::string_view> name;
    // Names count only for an enum. A string that spells digits fails for a plain integer, so a
    // map with integer keys has to be written as an array of [key, value] pairs.
    if (IsStringKey()) {
        name = *key_;
    } else if (value_.type() == element_type::STRING) {
        name = std::string_view(value_.get_string().value());
    }
    if (name) {
        // An unregistered enum has no member list to search, so it can be read by number but not
        // by name.
        const Reflect::TypeInfo* info = isEnum ? context_->registry.Find(*expected_) : nullptr;
        const Reflect::EnumMember* member = info ? info->FindEnumMember(*name) : nullptr;
        if (!member) {
            Fail(isEnum && info ? "a member of " + info->fullName : expectation);
        }
        return member->value;
    }
    int64_t result = 0;
    switch (value_.type()) {
        case element_type::INT64:
            result = value_.get_int64().value();
            break;
        case element_type::UINT64:
            // The result is signed, so 9223372036854775808 and above cannot be carried, even for
            // an unsigned target.
            if (value_.get_uint64().value() > uint64_t(std::numeric_limits<int64_t>::max())) {
                Fail("an integer of at most 64 bits");
            }
            result = static_cast<int64_t>(value_.get_uint64().value());
            break;
        case element_type::DOUBLE: {
            double number = value_.get_double().value();
            // A whole double such as 3.0 counts as the integer 3, while 3.5 fails. Infinity equals
            // its own truncation, so it needs the separate test.
            if (!std::isfinite(number) || std::trunc(number) != number) {
                Fail(expectation);
            }
            bool narrow = !expected_ || expected_->bits <= 32;
            result = narrow ? TruncateToInt(number) : static_cast<int64_t>(number);
            break;
        }
        default:
            Fail(expectation);
    }
    // Fits returns false only when there is an expected type, so expected_ can be dereferenced in
    // the message.
    if (!Fits(result, expected_)) {
        Fail("an integer that fits " + std::string(expected_->isUnsigned ? "unsigned " : "") +
             std::to_string(expected_->bits) + " bits");
    }
    return result;
}

double JsonSource::ToNumber() const {
    if (IsStringKey() || !IsNumber(value_.type())) {
        Fail("a number");
    }
    // get_double also converts the integer kinds, so 3 is read as 3.0.
    return value_.get_double().value();
}

std::string JsonSource::ToString() const {
    if (IsStringKey()) {
        return *key_;
    }
    if (value_.type() != element_type::STRING) {
        Fail("a string");
    }
    return std::string(std::string_view(value_.get_string().value()));
}

glm::vec4 JsonSource::ToVector(int dimension) const {
    std::string expectation = "an array of " + std::to_string(dimension) + " numbers";
    if (IsStringKey() || value_.type() != element_type::ARRAY) {
        Fail(expectation);
    }
    simdjson::dom::array array = value_.get_array().value();
    if (array.size() != static_cast<size_t>(dimension)) {
        Fail(expectation);
    }
    // Components past the dimension stay 0. The size check bounds i by the dimension, which must
    // not exceed the four components here.
    glm::vec4 out(0);
    int i = 0;
    for (simdjson::dom::element number : array) {
        if (!IsNumber(number.type())) {
            Fail(expectation);
        }
        out[i++] = static_cast<float>(number.get_double().value());
    }
    return out;
}

Value JsonSource::ToValue() const {
    if (IsStringKey()) {
        return Value(*key_);
    }
    switch (value_.type()) {
        case element_type::NULL_VALUE:
            return Value();
        case element_type::BOOL:
            return Value(value_.get_bool().value());
        case element_type::STRING:
            return Value(ToString());
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE: {
            double number = value_.get_double().value();
            // A number written as an integer stays an int32_t when it fits: 5 does, while 5.0 and
            // 3000000000 become doubles.
            bool whole = value_.type() != element_type::DOUBLE && number >= -2147483648.0 &&
                         number <= 2147483647.0;
            return whole ? Value(static_cast<int32_t>(number)) : Value(number);
        }
        case element_type::OBJECT:
            // An object with neither $asset nor $ref falls through to the failure below, as arrays
            // do.
            if (Object* object = Referenced()) {
                return Value(object);
            }
            break;
        default:
            break;
    }
    Fail(R"(a literal, null, {"$ref": ...} or {"$asset": ...})");
}

// $asset is looked up first and wins when both are present. A value with neither is not an error
// here, so that callers can word their own expectation; a malformed reference or an asset that is
// not found throws.
Object* JsonSource::Referenced() const {
    if (IsStringKey() || value_.type() != element_type::OBJECT) {
        return nullptr;
    }
    simdjson::dom::object object = value_.get_object().value();
    // An absent member gives false and leaves the output alone, but one that is not a string fails
    // at its own path, such as fields.target.$ref.
    auto text = [&](const char* key, std::string_view& out) {
        auto member = object.at_key(key);
        if (member.error()) {
            return false;
        }
        JsonSource part(member.value(), path_ + "." + key, nullptr, *context_);
        if (member.value().type() != element_type::STRING) {
            part.Fail("a string");
        }
        out = member.value().get_string().value();
        return true;
    };
    std::string_view key;
    std::string_view component;
    if (text("$asset", key)) {
        Ref<Object> asset = context_->resolveAsset ? context_->resolveAsset(key) : nullptr;
        if (!asset) {
            context_->Fail(path_, "no asset " + FoundText(key) + " to refer to");
        }
        return asset.get();
    }
    if (!text("$ref", key)) {
        return nullptr;
    }
    // The result is ignored because the component is optional; without it the resolver receives an
    // empty view.
    text("component", component);
    if (!context_->resolveReference) {
        context_->Fail(path_, "this document has no objects to refer to");
    }
    // The resolver's std::invalid_argument says what is wrong but not where, so the path is added
    // here. Other exceptions pass through.
    try {
        return context_->resolveReference(key, component);
    } catch (const std::invalid_argument& e) {
        context_->Fail(path_, e.what());
    }
}

// An unregistered type falls back to its type_info name, whose spelling is implementation-defined,
// so the result serves messages only.
std::string JsonSource::TypeName(const Reflect::TypeRef& type) const {
    const Reflect::TypeInfo* info = context_->registry.Find(type);
    return info ? info->fullName : type.type->name();
}

std::shared_ptr<void> JsonSource::Build(const Reflect::TypeInfo& type) const {
    std::shared_ptr<void> instance;
    if (type.createObject) {
        std::shared_ptr<Object> object = type.createObject();
        // The aliasing constructor shares ownership with the Object but stores the address of the
        // created type, which can differ from it.
        instance = std::shared_ptr<void>(object, type.type->fromObject(object.get()));
    } else {
        for (const Reflect::Overload& constructor : type.constructors) {
            if (!constructor.parameters.empty()) {
                continue;
            }
            Reflect::DynamicWriter writer;
            constructor.invoke(nullptr, Reflect::DynamicArguments(), writer);
            // The new instance is held by the Dynamic, so the pointer shares ownership of that
            // holder; releasing the holder would leave it dangling.
            auto holder = std::make_shared<Reflect::Dynamic>(writer.Take());
            instance = std::shared_ptr<void>(holder, holder->instance());
            break;
        }
    }
    if (!instance) {
        context_->Fail(path_, type.fullName + " cannot be created from a document: it has no " +
                                  "public default constructor");
    }
    // The returned flag can be dropped for values reached through ReadFields: a field with a $ref
    // inside is put off as a whole, and ResolvePending turns deferral off before it is read, so
    // nothing in here is left pending.
    ReadFields(instance.get(), type, value_, path_, *context_, true);
    CallAfterLoad(instance.get(), type, path_, *context_);
    // ToInstance passes on only the raw pointer, so this copy is what keeps the instance alive.
    built_.push_back(instance);
    return instance;
}

void* JsonSource::ToInstance(const Reflect::TypeRef& type) const {
    // An unknown expected type counts as held by value. Any other passing means a handle to an
    // existing object, for which nothing is built.
    Reflect::Passing passing = expected_ ? expected_->passing : Reflect::Passing::Value;
    std::string name = TypeName(type);
    if (passing != Reflect::Passing::Value) {
        if (IsNull()) {
            return nullptr;
        }
        Object* object = Referenced();
        if (!object) {
            Fail(R"({"$ref": ...}, {"$asset": ...} or null for a reference to )" + name);
        }
        // fromObject doubles as the type check: when it gives null, or the type has none, the
        // object was found but cannot be used as this type.
        void* typed = type.fromObject ? type.fromObject(object) : nullptr;
        if (!typed) {
            context_->Fail(path_, Mismatch("a reference to " + name,
                                           FoundText(object->name()) + " of another type"));
        }
        return typed;
    }
    // A bare string is shorthand for an AssetReference; the object form goes on to Build like
    // other value types.
    if (type.type && *type.type == typeid(AssetReference) && IsGuidText()) {
        auto reference = std::make_shared<AssetReference>(ToString());
        built_.push_back(reference);
        return reference.get();
    }
    if (IsStringKey() || value_.type() != element_type::OBJECT) {
        Fail("an object of the fields of " + name);
    }
    const Reflect::TypeInfo* info = context_->registry.Find(type);
    if (!info) {
        context_->Fail(path_, name + " is not a registered type");
    }
    return Build(*info).get();
}

std::shared_ptr<void> JsonSource::ToShared(const Reflect::TypeRef& type) const {
    if (IsNull()) {
        return nullptr;
    }
    // The base serves the $type check and the final Upcast, so it must be registered even when the
    // document names a derived type.
    const Reflect::TypeInfo* base = context_->registry.Find(type);
    if (!base) {
        context_->Fail(path_, TypeName(type) + " is not a registered type");
    }
    if (type.type && *type.type == typeid(AssetReference) && IsGuidText()) {
        return std::make_shared<AssetReference>(ToString());
    }
    if (IsStringKey() || value_.type() != element_type::OBJECT) {
        Fail(R"(an object with "$type" and the fields of a type deriving from )" + base->fullName);
    }
    // Without $type the base itself is built, which fails if it has no way to be created.
    const Reflect::TypeInfo* actual = base;
    auto named = value_.get_object().value().at_key("$type");
    if (!named.error()) {
        JsonSource typeName(named.value(), path_ + ".$type", nullptr, *context_);
        actual = context_->registry.Find(typeName.ToString());
        if (!actual || !actual->IsDerivedFrom(*base)) {
            typeName.Fail("a registered type deriving from " + base->fullName);
        }
    }
    std::shared_ptr<void> instance = Build(*actual);
    // The caller takes the pointer as one to the base, which can lie at another address than the
    // derived instance. Ownership stays with the whole instance, so the result may outlive this
    // source.
    return std::shared_ptr<void>(instance, actual->Upcast(instance.get(), *base));
}

// An object fills keys_ and values_, an array elements_, and a map written as an array all three.
// For other values they stay empty, and at() in the accessors throws std::out_of_range, which
// SetField and SetProperty turn into a DocumentError.
void JsonSource::LoadChildren() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    if (IsStringKey() ||
        (value_.type() != element_type::OBJECT && value_.type() != element_type::ARRAY)) {
        return;
    }
    const Reflect::TypeRef* element = expected_ ? expected_->element : nullptr;
    const Reflect::TypeRef* key = expected_ ? expected_->key : nullptr;
    bool isMap = expected_ && expected_->kind == Reflect::TypeKind::Map;
    bool isPair = expected_ && expected_->kind == Reflect::TypeKind::Pair;
    if (value_.type() == element_type::OBJECT) {
        for (auto [name, value] : ObjectOf(value_)) {
            std::string memberPath = path_ + "." + std::string(name);
            // A name and its value share one path: for scales holding {"x": 2}, both report
            // scales.x.
            keys_.push_back(Key(std::string(name), memberPath, key, *context_));
            values_.emplace_back(value, memberPath, element, *context_);
        }
        return;
    }
    size_t index = 0;
    for (simdjson::dom::element value : ArrayOf(value_)) {
        std::string elementPath = path_ + "[" + std::to_string(index) + "]";
        // A pair is written as an array, with its key type applied to index 0 and its element type
        // to what follows.
        const Reflect::TypeRef* type = isPair && index == 0 ? key : element;
        elements_.emplace_back(value, elementPath, isMap ? nullptr : type, *context_);
        // A map entry such as ["x", 2] has no type of its own; its halves are typed and get paths
        // like scales[0][0] and scales[0][1].
        if (isMap) {
            const JsonSource& pair = elements_.back();
            if (value.type() != element_type::ARRAY || value.get_array().value().size() != 2) {
                pair.Fail("a [key, value] pair");
            }
            keys_.emplace_back(value.at(0).value(), elementPath + "[0]", key, *context_);
            values_.emplace_back(value.at(1).value(), elementPath + "[1]", element, *context_);
        }
        ++index;
    }
}

// Counts from the JSON without making child sources. An object has a length only when a map is
// expected, so a list cannot be written as one.
size_t JsonSource::Length() const {
    bool isMap = expected_ && expected_->kind == Reflect::TypeKind::Map;
    element_type type = IsStringKey() ? element_type::STRING : value_.type();
    if (isMap && type == element_type::OBJECT) {
        return value_.get_object().value().size();
    }
    if (type != element_type::ARRAY) {
        Fail(isMap ? "an object or an array of [key, value] pairs" : "an array");
    }
    return value_.get_array().value().size();
}

const Reflect::Source& JsonSource::Element(size_t index) const {
    LoadChildren();
    return elements_.at(index);
}

const Reflect::Source& JsonSource::Key(size_t index) const {
    LoadChildren();
    return keys_.at(index);
}

const Reflect::Source& JsonSource::MapValue(size_t index) const {
    LoadChildren();
    return values_.at(index);
}

std::shared_ptr<Reflect::Callable> JsonSource::ToCallable(const Reflect::Signature&) const {
    if (IsNull()) {
        return nullptr;
    }
    Fail("null (a function cannot be set from a document)");
}

std::vector<uint8_t> JsonSource::ToBytes() const {
    std::vector<uint8_t> bytes;
    size_t count = Length();
    for (size_t i = 0; i < count; ++i) {
        // elements_ holds JsonSource objects, so the downcast is valid. It gives access to Fail,
        // which reports the path of the offending element.
        const auto& element = static_cast<const JsonSource&>(Element(i));
        int64_t byte = element.ToInt();
        // ToInt applies the element type's own range when that is known; this bounds the rest, so
        // 255 passes and 256 fails.
        if (byte < 0 || byte > 255) {
            element.Fail("a byte (0 to 255)");
        }
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return bytes;
}

}  // namespace Platform::Serialize
