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
    if (IsAscii(utf8)) {
        return JS_NewStringCopyN(cx, utf8.data(), utf8.size());
    }
    return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(utf8.data(), utf8.size()));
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
