#include "config/runtime/json_document.h"

#include <string>

#include "config/runtime/errors.h"
#include "config/runtime/json_error_position.h"

namespace cfg {

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view name,
                                                        std::string_view text) {
    return Parse(name, text, nullptr);
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(
    std::string_view name, std::string_view text, std::shared_ptr<const JsonDocument> previous) {
    // The parser only holds scratch buffers; each document owns its own tape and strings.
    thread_local simdjson::dom::parser parser;
    std::shared_ptr<JsonDocument> document;
    if (previous && previous.use_count() == 1) {
        // Every document is created non-const below, and no one else can see this one.
        document = std::const_pointer_cast<JsonDocument>(std::move(previous));
    } else {
        document = std::make_shared<JsonDocument>();
    }
    simdjson::error_code error =
        parser.parse_into_document(document->document_, text.data(), text.size()).error();
    if (error != simdjson::SUCCESS) {
        std::string where;
        if (std::optional<JsonErrorPosition> position = FindJsonErrorPosition(text)) {
            where = " at " + position->ToString();
        }
        throw JsonParseException(std::string(name) + ": not valid JSON" + where + ": " +
                                 simdjson::error_message(error));
    }
    return document;
}

}  // namespace cfg
