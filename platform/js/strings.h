#pragma once

#include <jsapi.h>

#include <string>
#include <string_view>

namespace Platform::Js {

class EnvCore;

// UTF-16 script strings to and from UTF-8. Lone surrogates become U+FFFD; malformed UTF-8 is
// an error. Each returns false with a pending exception on failure.
bool ToUtf8(JSContext* cx, JSString* text, std::string& out);
JSString* NewString(JSContext* cx, std::string_view utf8);

// The property key of `name`: the environment's interned key for ASCII names, a fresh one for
// others. False with a pending exception on failure.
bool KeyOf(EnvCore& core, std::string_view name, JS::MutableHandleId out);

}  // namespace Platform::Js
