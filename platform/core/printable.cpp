/*
 * Copies the text byte by byte, swapping each control byte for a visible escape and leaving the
 * others alone.
 */
#include "platform/core/printable.h"

#include <fmt/format.h>

namespace Platform {

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the `< 0x20`
        // test as control bytes.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\0':
                out += "\\0";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += fmt::format("\\x{:02x}", byte);
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

}  // namespace Platform
