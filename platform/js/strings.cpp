/*
 * Converts text between UTF-8 and the engine's strings, and makes property keys from names. ASCII
 * takes a short path in both string and key creation. Script source has its own strict decoder,
 * which reports where malformed input starts instead of raising a script exception.
 */
#include "platform/js/strings.h"

#include <js/CharacterEncoding.h>
#include <js/String.h>

#include "platform/js/env_core.h"

namespace Platform::Js {
namespace {

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ToUtf8(JSContext* cx, JSString* text, std::string& out) {
    JSLinearString* linear = JS_EnsureLinearString(cx, text);
    if (!linear) {
        return false;
    }
    out.resize(JS::GetDeflatedUTF8StringLength(linear));
    JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(out.data(), out.size()));
    return true;
}

JSString* NewString(JSContext* cx, std::string_view utf8) {
    // The plain copy takes each byte as one Latin-1 character, which equals UTF-8 only below 0x80.
    if (IsAscii(utf8)) {
        return JS_NewStringCopyN(cx, utf8.data(), utf8.size());
    }
    return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(utf8.data(), utf8.size()));
}

std::optional<std::u16string> SourceToUtf16(std::string_view utf8, size_t& badOffset) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes, so this is enough for any input.
    out.reserve(utf8.size());
    size_t i = 0;
    auto byteAt = [&](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    while (i < utf8.size()) {
        unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // A stray continuation byte (0x80 to 0xBF) gets length 0 and is rejected below.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // The smallest code each length may encode. C0 80 decodes to 0, below 0x80, and is refused
        // as overlong.
        char32_t minimum = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
        // The end check must precede the loop, which reads length - 1 bytes past the lead.
        if (length == 0 || lead > 0xF4 || i + length > utf8.size()) {
            badOffset = i;
            return std::nullopt;
        }
        // Keeps the lead's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F.
        char32_t code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = byteAt(i + k);
            if ((next & 0xC0) != 0x80) {
                // The offset is that of the sequence's lead byte, even when a later byte is the
                // wrong one.
                badOffset = i;
                return std::nullopt;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            badOffset = i;
            return std::nullopt;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top bits 0x3D and low bits 0x200 give D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

bool KeyOf(EnvCore& core, std::string_view name, JS::MutableHandleId out) {
    if (IsAscii(name)) {
        out.set(core.Intern(name));
        return true;
    }
    JS::RootedString text(core.cx(), NewString(core.cx(), name));
    return text && JS_StringToId(core.cx(), text, out);
}

}  // namespace Platform::Js
