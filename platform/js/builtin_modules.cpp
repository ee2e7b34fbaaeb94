/*
 * Finds a built-in module's text by scanning a table filled from an included list; the path must
 * match exactly, and the first match wins.
 */
#include "platform/js/builtin_modules.h"

namespace Platform::Js {
namespace {

struct BuiltinText {
    std::string_view path;
    std::string_view text;
};

const BuiltinText kBuiltinTexts[] = {
#include "platform/js/builtin_texts.inc"
};

}  // namespace

std::optional<std::string_view> BuiltinModuleText(std::string_view path) {
    for (const BuiltinText& builtin : kBuiltinTexts) {
        if (builtin.path == path) {
            return builtin.text;
        }
    }
    return std::nullopt;
}

}  // namespace Platform::Js
