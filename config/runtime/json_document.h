#pragma once

#include <simdjson.h>

#include <memory>
#include <string_view>

namespace cfg {

// One parsed JSON text. Elements taken from `root()` stay valid while the document lives.
class JsonDocument {
  public:
    // Parses `text`; fails with JsonParseException naming `name`, the line, column and byte
    // offset of the first syntax error, and the parser's reason.
    static std::shared_ptr<const JsonDocument> Parse(std::string_view name, std::string_view text);
    // The same, parsing into the buffers of `previous` when nothing else holds it (a reload of
    // the same file mostly fits them); `previous` is consumed either way.
    static std::shared_ptr<const JsonDocument> Parse(std::string_view name, std::string_view text,
                                                     std::shared_ptr<const JsonDocument> previous);

    simdjson::dom::element root() const { return document_.root(); }

  private:
    simdjson::dom::document document_;
};

}  // namespace cfg
