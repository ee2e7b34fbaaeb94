#pragma once

#include <string>
#include <string_view>

#include "platform/reflect/markers.h"

namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// The MD5 digest of the UTF-8 bytes of `data`, as 32 lower-case hexadecimal digits.
std::string GenMD5(std::string_view data);

// The signature of a rewarded-ad request: GenMD5 of `base64` followed by the signing salt.
// Throws std::logic_error when no salt was set.
std::string SignMsg(std::string_view base64);

// Sets the signing salt from the game's settings: exactly 16 characters (UTF-8), the same the
// ad service's caller uses. Throws std::invalid_argument, without quoting it, otherwise.
void SetSignSalt(std::string salt);
// Forgets the salt: SignMsg fails until one is set again.
void ClearSignSalt();

}  // namespace Common::Utils
