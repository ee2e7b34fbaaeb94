#include "platform/ui/label.h"

#include <array>
#include <string_view>

namespace Platform::UI {
namespace {

// Whether `tag` (the text between < and >) is markup that the label understands.
bool IsMarkup(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
        tag.remove_prefix(1);
    }
    std::string_view name = tag.substr(0, tag.find('='));
    constexpr std::array<std::string_view, 6> kNames = {"b",    "i",        "color",
                                                        "size", "material", "quad"};
    for (std::string_view known : kNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Label::visibleText() const {
    if (!supportRichText) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos &&
                IsMarkup(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace Platform::UI
