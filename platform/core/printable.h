#pragma once

#include <string>
#include <string_view>

namespace Platform {

// `text` with its NUL and other control bytes written as escapes (\0, \n, \t, \xNN), for
// messages: a name read from outside that holds such a byte is shown whole, not cut at a NUL.
std::string Printable(std::string_view text);

}  // namespace Platform
