#pragma once

#include <simdjson.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/value_io.h"
#include "platform/serialize/read_context.h"

namespace Platform::Serialize {

// The array or object of an element already checked to be one, by value: ranged loops over it
// must not bind to a member of a temporary result.
inline simdjson::dom::array ArrayOf(simdjson::dom::element value) {
    return value.get_array().value();
}
inline simdjson::dom::object ObjectOf(simdjson::dom::element value) {
    return value.get_object().value();
}

// One JSON value of a document offered to a reflected setter, read by the field value table
// of docs/content.md. `expected` is the C++ type the value is read as (null when unknown); it
// tells enums from integers, handles from values and map keys from list elements. Every
// mismatch throws a DocumentError naming the file, `path`, what was expected and what was found.
// Instances it builds (value types, polymorphic elements) live as long as the source.
class JsonSource final : public Reflect::Source {
  public:
    JsonSource(simdjson::dom::element value, std::string path, const Reflect::TypeRef* expected,
               ReadContext& context);
    // A string: an object member's name read as a map key.
    static JsonSource Key(std::string key, std::string path, const Reflect::TypeRef* expected,
                          ReadContext& context);

    const std::string& path() const { return path_; }
    [[noreturn]] void Fail(std::string_view expected) const;

    bool IsNull() const override;
    bool ToBool() const override;
    int64_t ToInt() const override;
    double ToNumber() const override;
    std::string ToString() const override;
    glm::vec4 ToVector(int dimension) const override;
    Value ToValue() const override;
    void* ToInstance(const Reflect::TypeRef& type) const override;
    std::shared_ptr<void> ToShared(const Reflect::TypeRef& type) const override;
    size_t Length() const override;
    const Source& Element(size_t index) const override;
    const Source& Key(size_t index) const override;
    const Source& MapValue(size_t index) const override;
    std::shared_ptr<Reflect::Callable> ToCallable(
        const Reflect::Signature& signature) const override;
    std::vector<uint8_t> ToBytes() const override;

  private:
    std::string Found() const;
    bool IsStringKey() const { return key_.has_value(); }
    // A JSON string standing for an asset reference: the asset's guid.
    bool IsGuidText() const {
        return !IsStringKey() && value_.type() == simdjson::dom::element_type::STRING;
    }
    // The object a {"$ref"} or {"$asset"} names, or nullptr when the value is neither.
    Object* Referenced() const;
    std::string TypeName(const Reflect::TypeRef& type) const;
    // A new instance of `type` with its fields read from this object.
    std::shared_ptr<void> Build(const Reflect::TypeInfo& type) const;
    // Children in order: array elements, or for an object its members (keys and values).
    void LoadChildren() const;

    simdjson::dom::element value_;
    std::optional<std::string> key_;
    std::string path_;
    const Reflect::TypeRef* expected_;
    ReadContext* context_;
    mutable bool loaded_ = false;
    mutable std::deque<JsonSource> elements_;
    mutable std::deque<JsonSource> keys_;
    mutable std::deque<JsonSource> values_;
    mutable std::vector<std::shared_ptr<void>> built_;
};

}  // namespace Platform::Serialize
