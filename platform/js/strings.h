#pragma once

#include <jsapi.h>

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Js {

class EnvCore;

// UTF-16 script strings to and from UTF-8. Lone surrogates become U+FFFD; malformed UTF-8 is
// an error. Each returns false with a pending exception on failure.
bool ToUtf8(JSContext* cx, JSString* text, std::string& out);
JSString* NewString(JSContext* cx, std::string_view utf8);
// Script source text: the UTF-16 of `utf8`, or nullopt for malformed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), with the offset of the first bad byte
// in `badOffset`.
std::optional<std::u16string> SourceToUtf16(std::string_view utf8, size_t& badOffset);

// The property key of `name`: the environment's interned key for ASCII names, a fresh one for
// others. False with a pending exception on failure.
bool KeyOf(EnvCore& core, std::string_view name, JS::MutableHandleId out);

}  // namespace Platform::Js
