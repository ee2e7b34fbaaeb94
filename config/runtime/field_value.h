#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/runtime/record.h"

namespace cfg {

// One property value of a record or bean, as scripts read it (see ReadProperty): no value,
// an int (enum values included), a float, a bool, a string, a list, or a record/bean shared
// with the record it came from.
class FieldValue {
  public:
    using List = std::vector<FieldValue>;
    // The member name of an enum value, or empty text when no member has it.
    using EnumNamer = std::string_view (*)(int32_t value);
    enum class Kind { None, Int, Float, Bool, String, List, Record };

    FieldValue() = default;
    FieldValue(int32_t value) : data_(Int{value}) {}
    FieldValue(float value) : data_(value) {}
    FieldValue(double value) = delete;  // floats are single precision: say which one is meant
    FieldValue(bool value) : data_(value) {}
    FieldValue(std::string value) : data_(std::move(value)) {}
    FieldValue(const char* value) : data_(std::string(value)) {}
    FieldValue(List value) : data_(std::move(value)) {}
    FieldValue(std::shared_ptr<const Record> value) : data_(std::move(value)) {}
    // An enum value: an int that prints as its member name.
    static FieldValue Enum(int32_t value, EnumNamer namer);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNone() const { return kind() == Kind::None; }

    // The value of that kind; each fails with std::bad_variant_access for another kind.
    int32_t AsInt() const { return std::get<Int>(data_).value; }
    float AsFloat() const { return std::get<float>(data_); }
    bool AsBool() const { return std::get<bool>(data_); }
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const List& AsList() const { return std::get<List>(data_); }
    const std::shared_ptr<const Record>& AsRecord() const {
        return std::get<std::shared_ptr<const Record>>(data_);
    }
    // True for a value read from an enum field.
    bool isEnum() const { return kind() == Kind::Int && std::get<Int>(data_).namer != nullptr; }

    // The same text as the record's text form gives this value: "" for no value, "True",
    // "2.5", an enum member's name, "[1,2]", a bean's "{ ... }".
    std::string ToString() const;

  private:
    struct Int {
        int32_t value;
        EnumNamer namer = nullptr;
    };
    std::variant<std::monostate, Int, float, bool, std::string, List, std::shared_ptr<const Record>>
        data_;
};

}  // namespace cfg
