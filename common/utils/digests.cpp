/*
 * Signs a text by hashing it with a salt shared by the whole process. SetSignSalt must come before
 * SignMsg: the salt starts out unset, and signing then throws instead of returning a digest made
 * without it.
 */
#include "common/utils/digests.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/crypto/digest.h"

namespace Common::Utils {
namespace {

constexpr size_t kSaltCharacters = 16;

std::optional<std::string>& Salt() {
    static std::optional<std::string> salt;
    return salt;
}

size_t CountCharacters(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    }));
}

}  // namespace

std::string GenMD5(std::string_view data) {
    return Platform::Md5Hex(data);
}

std::string SignMsg(std::string_view base64) {
    const std::optional<std::string>& salt = Salt();
    if (!salt) {
        throw std::logic_error("SignMsg: no signing salt is set; the settings must provide one");
    }
    std::string message(base64);
    // The salt goes last with no separator; another order would change the digest.
    message += *salt;
    return GenMD5(message);
}

void SetSignSalt(std::string salt) {
    // Checked before the store, so a rejected salt leaves the earlier one in place. Characters are
    // counted, not bytes.
    if (CountCharacters(salt) != kSaltCharacters) {
        throw std::invalid_argument("SetSignSalt: the signing salt must be 16 characters");
    }
    Salt() = std::move(salt);
}

void ClearSignSalt() {
    Salt().reset();
}

}  // namespace Common::Utils
