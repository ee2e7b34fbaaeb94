#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "config/runtime/field_value.h"
#include "config/runtime/list.h"
#include "config/runtime/record.h"

// The per-class property table through which scripts read records and beans by property
// name. Generated with the data model; a class defined outside it has no properties.

namespace cfg {

// The property `propertyName` ("RoleMaxLv") of `record`, or nullopt when its class has no
// such property. "__ID__" reads the class's type id. Lists and beans in the result share
// the record's beans.
std::optional<FieldValue> ReadProperty(const Record& record, std::string_view propertyName);

// The property names of `record`'s class, in schema order; empty for a class outside the
// data model. The texts live for the whole program.
std::span<const std::string_view> PropertyNames(const Record& record);

// The schema name of `record`'s class ("item", "com.BuffAttr"), or empty text.
std::string_view SchemaName(const Record& record);

// Builds the FieldValue of one stored field; used by the generated property table.
inline FieldValue ToFieldValue(int32_t value) {
    return FieldValue(value);
}
inline FieldValue ToFieldValue(float value) {
    return FieldValue(value);
}
inline FieldValue ToFieldValue(bool value) {
    return FieldValue(value);
}
inline FieldValue ToFieldValue(std::string_view value) {
    return FieldValue(std::string(value));
}
template <class E>
requires std::is_enum_v<E> FieldValue ToFieldValue(E value) {
    return FieldValue::Enum(
        static_cast<int32_t>(value),
        +[](int32_t number) { return EnumName(static_cast<E>(number)); });
}
template <class T>
FieldValue ToFieldValue(const std::optional<T>& value) {
    return value ? ToFieldValue(*value) : FieldValue();
}
template <class T>
FieldValue ToFieldValue(const List<T>& list) {
    FieldValue::List values;
    values.reserve(list.size());
    for (const T& element : list) {
        values.push_back(ToFieldValue(element));
    }
    return FieldValue(std::move(values));
}
// Beans share the arena that holds them.
template <class R>
FieldValue ToFieldValue(const RecordList<R>& list) {
    FieldValue::List values;
    values.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        values.emplace_back(std::shared_ptr<const Record>(list.Share(i)));
    }
    return FieldValue(std::move(values));
}

}  // namespace cfg
