#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cfg {

// Base of every configuration load or lookup failure.
class ConfigException : public std::runtime_error {
  public:
    explicit ConfigException(const std::string& message) : std::runtime_error(message) {}
};

// A JSON value that does not fit the schema: a missing required key, a value of the wrong
// kind, an unknown "$type", a root that is no array. The message names the table file, the
// record index, the key path ("star[1].addeffect[0].$type") and what was expected; the
// parts are also readable one by one. Context is added as the error travels outwards.
class SerializationException : public ConfigException {
  public:
    explicit SerializationException(std::string problem);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& file() const { return file_; }
    std::optional<size_t> recordIndex() const { return recordIndex_; }
    // The JSON keys and array indices from the record down to the value at fault; empty
    // when the record or the root itself is at fault.
    const std::string& keyPath() const { return keyPath_; }
    // What was expected and what was found.
    const std::string& problem() const { return problem_; }

    // Prepend the key of the member that holds the value at fault.
    void AddKey(std::string_view key);
    // Prepend the index of the list element that holds the value at fault.
    void AddIndex(size_t index);
    // Name the table file and, for a record, its index in the root array.
    void SetLocation(std::string_view file, std::optional<size_t> recordIndex);

  private:
    void Compose();

    std::string problem_;
    std::string keyPath_;
    std::string file_;
    std::optional<size_t> recordIndex_;
    std::string message_;
};

// A lookup by key that found nothing: `Get` or the indexer of a map table, or a table file
// that the loader has no asset for.
class MissingKeyException : public ConfigException {
  public:
    explicit MissingKeyException(const std::string& message) : ConfigException(message) {}
};

// Two records of one map table with the same key.
class DuplicateKeyException : public ConfigException {
  public:
    explicit DuplicateKeyException(const std::string& message) : ConfigException(message) {}
};

// A table asset whose text is not JSON; the message names the asset and the parser's reason.
class JsonParseException : public ConfigException {
  public:
    explicit JsonParseException(const std::string& message) : ConfigException(message) {}
};

}  // namespace cfg
