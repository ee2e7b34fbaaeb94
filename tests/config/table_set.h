#pragma once

// Test inputs for the configuration tables, built in memory: rows as editable key/value
// lists, and a set of the 35 table files that starts empty and takes overrides.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/cfg/tables.h"
#include "config/loader/config.h"
#include "config/runtime/arena.h"
#include "config/runtime/json_document.h"
#include "platform/assets/text_asset.h"

namespace cfg::testing {

// One JSON object as ordered members whose values are JSON texts.
class Row {
  public:
    Row(std::initializer_list<std::pair<std::string, std::string>> members) : members_(members) {}

    // Replaces the member's value, or appends the member when it is absent.
    Row& Set(std::string_view key, std::string valueJson);
    // Appends the member even when the key is present already.
    Row& Add(std::string key, std::string valueJson);
    Row& Remove(std::string_view key);
    std::string Json() const;

  private:
    std::vector<std::pair<std::string, std::string>> members_;
};

// "[row1,row2]"
std::string Array(const std::vector<Row>& rows);

// A valid row of each table the tests edit.
Row EjectorRow(int id = 1);
Row SkillEffectRow(int id = 1);
Row ItemRow(int id = 1);
Row BuffRow(int id = 1);

// Parses a JSON text (named "test"); the document owns what elements point to.
std::shared_ptr<const JsonDocument> Parse(std::string_view text);

// What `read(root, arena)` builds from the JSON text `json` outside any table, sharing the
// arena it was read into.
template <class T, class Read>
std::shared_ptr<const T> ReadAlone(std::string_view json, Read read) {
    std::shared_ptr<const JsonDocument> document = Parse(json);
    std::shared_ptr<Arena> arena = Arena::Create();
    const T* value = read(document->root(), *arena);
    return std::shared_ptr<const T>(arena, value);
}

// A record or bean of class R read from `json` outside any table.
template <class R>
std::shared_ptr<const R> ReadRecord(std::string_view json) {
    return ReadAlone<R>(json, [](const simdjson::dom::element& root, Arena& arena) {
        return arena.New<R>(root, arena);
    });
}

// The 35 table files, each "[]" until set.
class TableSet {
  public:
    TableSet();
    TableSet& Set(std::string_view fileName, std::string json);
    TableSet& Remove(std::string_view fileName);

    // Builds a registry straight from the texts.
    std::shared_ptr<const Tables> Build() const;
    // Text assets of the files, in load order, owned by this set.
    std::vector<Platform::Ref<Platform::TextAsset>> Assets();
    // A text asset owned by this set, for lists that need extra or duplicate entries.
    Platform::Ref<Platform::TextAsset> Asset(std::string name, std::string text);

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::deque<Platform::TextAsset> assets_;
};

// Reads every cfg_*.json file of `folder` as a text asset named after the file's stem, runs
// Config::Init on them and returns the registry it installed. Fails with cfg::ConfigException
// when a file cannot be read or the load fails.
std::shared_ptr<const cfg::Tables> LoadTablesFromFolder(const std::string& folder);

}  // namespace cfg::testing
