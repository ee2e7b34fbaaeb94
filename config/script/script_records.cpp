/*
 * Feeds configuration data to scripts by pushing values into a Sink: the table set hands out table
 * wrappers, a table wrapper writes its rows as a list or map, and a record wrapper writes one
 * named field at a time. The work that needs a table's real type sits in function templates, whose
 * addresses ConfigTable::Of stores beside a base pointer, so later calls go through plain function
 * pointers. A nested record goes to the sink as a wrapper of its own instead of being unfolded
 * here. Wrappers share ownership of the data they show.
 */
#include "config/script/script_records.h"

#include <stdexcept>
#include <type_traits>

#include "config/runtime/errors.h"
#include "config/runtime/property_table.h"
#include "platform/reflect/convert.h"

namespace GamePlay::Setting {
namespace {

using Platform::Reflect::Sink;

void WriteRecord(std::shared_ptr<const cfg::Record> record, Sink& out) {
    out.WriteShared(std::make_shared<ConfigRecord>(std::move(record)),
                    Platform::Reflect::TypeOf<ConfigRecord>());
}

// Recurses into lists, so lists within lists or lists of beans need no extra code. Each call is
// meant to write one value, which is what the size given to BeginList counts: a list of three ints
// gives BeginList(3), three WriteInt calls and EndList.
void WriteField(const cfg::FieldValue& value, Sink& out) {
    switch (value.kind()) {
        case cfg::FieldValue::Kind::None:
            out.WriteNull();
            return;
        case cfg::FieldValue::Kind::Int:
            out.WriteInt(value.AsInt());
            return;
        case cfg::FieldValue::Kind::Float:
            out.WriteNumber(value.AsFloat());
            return;
        case cfg::FieldValue::Kind::Bool:
            out.WriteBool(value.AsBool());
            return;
        case cfg::FieldValue::Kind::String:
            out.WriteString(value.AsString());
            return;
        case cfg::FieldValue::Kind::List:
            out.BeginList(value.AsList().size());
            for (const cfg::FieldValue& element : value.AsList()) {
                WriteField(element, out);
            }
            out.EndList();
            return;
        case cfg::FieldValue::Kind::Record:
            WriteRecord(value.AsRecord(), out);
            return;
    }
}

// The class name a record shows as "$type": its schema name without the package.
std::string_view ClassName(const cfg::Record& record) {
    std::string_view schema = cfg::SchemaName(record);
    // The last dot decides: "a.b.Item" gives "Item", and a name without a dot is returned whole.
    size_t dot = schema.rfind('.');
    return dot == std::string_view::npos ? schema : schema.substr(dot + 1);
}

// A script key as the table's key type.
template <class Key>
Key KeyFrom(const Platform::Value& key, std::string_view fileName) {
    if constexpr (std::is_same_v<Key, std::string_view>) {
        // A key of the wrong kind throws instead of reading as a key that is not there, so callers
        // can tell a mistaken lookup from a missing record.
        if (key.kind() != Platform::Value::Kind::String) {
            throw std::invalid_argument(std::string(fileName) + " is keyed by strings");
        }
        return key.asString();
    } else {
        if (!key.isNumber()) {
            throw std::invalid_argument(std::string(fileName) + " is keyed by numbers");
        }
        return static_cast<Key>(key.asInt());
    }
}

// The cast to T is unchecked and relies on ConfigTable::Of pairing Find<T> with a table of that
// same T. Whether T declares a KeyType decides at compile time between a lookup and the list table
// error.
template <class T>
std::shared_ptr<const cfg::Record> Find(const cfg::Table& table, const Platform::Value& key) {
    const auto& typed = static_cast<const T&>(table);
    if constexpr (requires { typename T::KeyType; }) {
        return typed.GetOrDefault(KeyFrom<typename T::KeyType>(key, typed.FileName()));
    } else {
        throw std::invalid_argument(std::string(typed.FileName()) +
                                    " is a list table: it has no keys");
    }
}

template <class T>
void WriteList(const cfg::Table& table, Sink& out) {
    const auto& list = static_cast<const T&>(table).DataList();
    out.BeginList(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Share yields an owning pointer to the row, so a wrapper kept by a script does not depend
        // on the loop or the list reference.
        WriteRecord(list.Share(i), out);
    }
    out.EndList();
}

// Walks the list and takes each key from its row, so entries come in list order. The sink gets key
// and record in turn, and the size counts pairs: rows with keys 1 and 2 give BeginMap(2), 1,
// record, 2, record, EndMap.
template <class T>
void WriteMap(const cfg::Table& table, Sink& out) {
    const auto& typed = static_cast<const T&>(table);
    const auto& list = typed.DataList();
    out.BeginMap(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        auto key = T::KeyOf(*list[i]);
        // Text keys are written as strings; the other key types are widened to int64_t.
        if constexpr (std::is_same_v<decltype(key), std::string_view>) {
            out.WriteString(key);
        } else {
            out.WriteInt(static_cast<int64_t>(key));
        }
        WriteRecord(list.Share(i), out);
    }
    out.EndMap();
}

}  // namespace

ConfigRecord::ConfigRecord(std::shared_ptr<const cfg::Record> record) : record_(std::move(record)) {
    // Tests the member, because the parameter has been moved from by now. Throwing here lets the
    // other methods dereference record_ without a check.
    if (!record_) {
        throw std::invalid_argument("GamePlay.Setting.ConfigRecord: no record");
    }
}

bool ConfigRecord::ReadScriptProperty(std::string_view name, Sink& out) const {
    // Answered before the field lookup, since the class name comes from the schema and not from a
    // field.
    if (name == "$type") {
        out.WriteString(ClassName(*record_));
        return true;
    }
    // No such field and an empty field differ: the first returns false and writes nothing, the
    // second writes null through Kind::None and returns true.
    std::optional<cfg::FieldValue> value = cfg::ReadProperty(*record_, name);
    if (!value) {
        return false;
    }
    WriteField(*value, out);
    return true;
}

std::vector<std::string> ConfigRecord::ScriptPropertyNames() const {
    std::vector<std::string> names{"$type"};
    for (std::string_view name : cfg::PropertyNames(*record_)) {
        names.emplace_back(name);
    }
    return names;
}

template <class T>
std::shared_ptr<ConfigTable> ConfigTable::Of(std::shared_ptr<const T> table) {
    Writer map = nullptr;
    if constexpr (requires { typename T::KeyType; }) {
        // Named only in this branch, so a table type without a KeyType needs no KeyOf. A null map
        // pointer is what later marks the table as a list table.
        map = &WriteMap<T>;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<ConfigTable>(
        new ConfigTable(std::move(table), &Find<T>, &WriteList<T>, map));
}

std::shared_ptr<ConfigRecord> ConfigTable::Get(const Platform::Value& key) const {
    std::shared_ptr<const cfg::Record> record = find_(*table_, key);
    // Null here means only that the key is absent; list tables and wrong key kinds have already
    // thrown inside find_.
    if (!record) {
        throw cfg::MissingKeyException(std::string(table_->FileName()) + ": no record with key " +
                                       key.ToString());
    }
    return std::make_shared<ConfigRecord>(std::move(record));
}

std::shared_ptr<ConfigRecord> ConfigTable::GetOrDefault(const Platform::Value& key) const {
    std::shared_ptr<const cfg::Record> record = find_(*table_, key);
    // The test comes before the wrapping because ConfigRecord refuses a null record.
    return record ? std::make_shared<ConfigRecord>(std::move(record)) : nullptr;
}

bool ConfigTable::ReadScriptProperty(std::string_view name, Sink& out) const {
    if (name == "DataList") {
        list_(*table_, out);
        return true;
    }
    // A list table falls through to false here, in step with ScriptPropertyNames, which leaves
    // "DataMap" out for it.
    if (name == "DataMap" && map_) {
        map_(*table_, out);
        return true;
    }
    return false;
}

std::vector<std::string> ConfigTable::ScriptPropertyNames() const {
    if (map_) {
        return {"DataList", "DataMap"};
    }
    return {"DataList"};
}

std::shared_ptr<ConfigTable> TableSet::Table(std::string_view fileName) const {
    std::shared_ptr<ConfigTable> found;
    // The generic lambda receives each table under its own type, which is how Of learns T. Testing
    // found keeps the first match and avoids building further wrappers. Each call makes a new
    // wrapper, so two reads of one name share the table but not the wrapper object.
    VisitTables([&](std::string_view name, const auto& table) {
        if (!found && name == fileName) {
            found = ConfigTable::Of(table);
        }
    });
    return found;
}

bool TableSet::ReadScriptProperty(std::string_view name, Sink& out) const {
    std::shared_ptr<ConfigTable> table = Table(name);
    if (!table) {
        return false;
    }
    out.WriteShared(std::move(table), Platform::Reflect::TypeOf<ConfigTable>());
    return true;
}

std::vector<std::string> TableSet::ScriptPropertyNames() const {
    return {kFileNames.begin(), kFileNames.end()};
}

}  // namespace GamePlay::Setting
