#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/cfg/tables.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"
#include "platform/reflect/value_io.h"

// How scripts read the configuration tables: generic, read-only wrappers over the generated
// data model. A record's fields are properties named as the data model names them (`Id`,
// `Name`, `IsDurative`), lists read as arrays and beans as records; "$type" names the class
// ("item", "BuffAttr"), so a polymorphic bean shows its concrete type.
namespace GamePlay::Setting {

// One record or bean of a table.
class ConfigRecord {
  public:
    QUORVEL_HIDDEN explicit ConfigRecord(std::shared_ptr<const cfg::Record> record);

    // The class's type id (a hash of its schema name).
    int GetTypeId() const { return record_->GetTypeId(); }
    // The text form "{ Id:1,Name:a,}".
    std::string ToString() const { return record_->ToString(); }

    // The record in C++; valid while this wrapper lives.
    QUORVEL_HIDDEN const cfg::Record& record() const { return *record_; }
    // The property `name` into `out`; false when the class has none of that name.
    QUORVEL_HIDDEN bool ReadScriptProperty(std::string_view name,
                                           Platform::Reflect::Sink& out) const;
    // "$type", then the property names in schema order.
    QUORVEL_HIDDEN std::vector<std::string> ScriptPropertyNames() const;

  private:
    std::shared_ptr<const cfg::Record> record_;
};

// One table. Map tables look records up by key (a number, or a string for the tables keyed by
// text); list tables have no keys. `DataList` (an array of the records in file order) and,
// for map tables, `DataMap` (a Map from key to record) are read-only properties.
class ConfigTable {
  public:
    // The record with `key`; fails with cfg::MissingKeyException when there is none, and with
    // std::invalid_argument for a list table or a key of the wrong kind.
    std::shared_ptr<ConfigRecord> Get(const Platform::Value& key) const;
    // The record with `key`, or nothing; fails as Get for a list table or a wrong key.
    std::shared_ptr<ConfigRecord> GetOrDefault(const Platform::Value& key) const;
    // The indexer: the same as Get.
    std::shared_ptr<ConfigRecord> get(const Platform::Value& key) const { return Get(key); }

    // Wraps one table of the generated model.
    template <class T>
    QUORVEL_HIDDEN static std::shared_ptr<ConfigTable> Of(std::shared_ptr<const T> table);
    QUORVEL_HIDDEN bool ReadScriptProperty(std::string_view name,
                                           Platform::Reflect::Sink& out) const;
    QUORVEL_HIDDEN std::vector<std::string> ScriptPropertyNames() const;

  private:
    // The record with `key` (nullptr when none); throws for a list table or a wrong key.
    using Finder = std::shared_ptr<const cfg::Record> (*)(const cfg::Table&,
                                                          const Platform::Value& key);
    // Writes the list (or map) of the table to `out`.
    using Writer = void (*)(const cfg::Table&, Platform::Reflect::Sink& out);

    ConfigTable(std::shared_ptr<const cfg::Table> table, Finder find, Writer list, Writer map)
        : table_(std::move(table)), find_(find), list_(list), map_(map) {}

    std::shared_ptr<const cfg::Table> table_;
    Finder find_;
    Writer list_;
    Writer map_;  // nullptr for a list table
};

// The registry as GamePlay.Setting.Config.tables: the 35 tables under their file names
// (`tables.cfg_item`), read-only.
class TableSet final : public cfg::Tables {
  public:
    QUORVEL_HIDDEN explicit TableSet(const Loader& loader) : cfg::Tables(loader) {}

    // The table named `fileName` ("cfg_item") as scripts read it; nullptr for no such table.
    QUORVEL_HIDDEN std::shared_ptr<ConfigTable> Table(std::string_view fileName) const;

    QUORVEL_HIDDEN bool ReadScriptProperty(std::string_view name,
                                           Platform::Reflect::Sink& out) const;
    QUORVEL_HIDDEN std::vector<std::string> ScriptPropertyNames() const;
};

}  // namespace GamePlay::Setting
