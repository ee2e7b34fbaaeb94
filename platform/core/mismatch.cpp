/*
 * Builds message text by plain appending: both strings go in as given, and FoundText leaves quotes
 * inside the text unescaped.
 */
#include "platform/core/mismatch.h"

namespace Platform {

std::string Mismatch(std::string_view expected, std::string_view found) {
    std::string message = "expected ";
    message.append(expected).append(", found ").append(found);
    return message;
}

std::string FoundText(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text).append("\"");
    return quoted;
}

}  // namespace Platform
