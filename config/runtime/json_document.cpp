#include "config/runtime/json_document.h"

#include <string>

#include "config/runtime/errors.h"

namespace cfg {

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view name,
                                                        std::string_view text) {
    // The parser only holds scratch buffers; each document owns its own tape and strings.
    thread_local simdjson::dom::parser parser;
    auto document = std::make_shared<JsonDocument>();
    simdjson::error_code error =
        parser.parse_into_document(document->document_, text.data(), text.size()).error();
    if (error != simdjson::SUCCESS) {
        throw JsonParseException(std::string(name) +
                                 ": not valid JSON: " + simdjson::error_message(error));
    }
    return document;
}

}  // namespace cfg
