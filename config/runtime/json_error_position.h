#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cfg {

// Where a JSON text first stops being valid JSON (RFC 8259): the byte offset, and its line and
// column counted from 1 (columns in bytes).
struct JsonErrorPosition {
    size_t offset = 0;
    size_t line = 1;
    size_t column = 1;

    // "line 3, column 14 (byte 52)"
    std::string ToString() const;
};

// Scans `text` for its first JSON syntax error; nesting deeper than 1024 levels counts as one.
// Nothing when the syntax is valid (a parser may still refuse it, for bad UTF-8 say).
std::optional<JsonErrorPosition> FindJsonErrorPosition(std::string_view text);

}  // namespace cfg
