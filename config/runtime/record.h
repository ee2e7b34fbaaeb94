#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cfg {

class Table;

// Tables by file name ("cfg_monster"), as the registry hands them to Resolve while it is built.
using TableMap = std::unordered_map<std::string_view, const Table*>;
// Takes a text's key and the text, returns the translated text.
using Translator = std::function<std::string(const std::string& key, const std::string& text)>;

// Base of every generated record and bean. Records never change after construction.
class Record {
  public:
    virtual ~Record() = default;
    // The text form "{ Prop:value,...,}"; the abstract bases print "{ }".
    virtual std::string ToString() const = 0;
    // The class's type id: a 32-bit hash of its schema name ("item" gives 3242771).
    virtual int32_t GetTypeId() const = 0;
};

}  // namespace cfg
