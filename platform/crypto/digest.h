#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Lower-case hexadecimal digests of a byte string.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

}  // namespace Platform
