/*
 * Turns a reading error into one thrown DocumentError, whose text leaves out the path part when
 * the path is empty.
 */
#include "platform/serialize/read_context.h"

#include "platform/serialize/document_error.h"

namespace Platform::Serialize {

void ReadContext::Fail(std::string_view path, std::string_view message) const {
    std::string text = sourceName;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    throw DocumentError(text);
}

}  // namespace Platform::Serialize
