/*
 * Converts between plain text and display values: numbers into sprite tags, hexadecimal text into
 * colours. The integer overload of SpriteTextNumber goes through the text one, so both tag alike.
 * HexToColor strips the prefixes, checks the length, then reads the channels in pairs.
 */
#include "common/utils/text.h"

#include <stdexcept>

namespace Common::Utils {
namespace {

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the top bits 10.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string RemoveAll(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The byte of the two hexadecimal digits at `at`, divided by 255.
float Channel(const std::string& digits, size_t at) {
    // Needs at + 1 inside `digits`; HexToColor checks the length before calling.
    const int high = HexDigit(digits[at]);
    const int low = HexDigit(digits[at + 1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument("HexToColor: '" + digits.substr(at, 2) +
                                    "' is not a hexadecimal byte");
    }
    return static_cast<float>(high * 16 + low) / 255.0f;
}

}  // namespace

std::string SpriteTextNumber(int32_t nums) {
    return SpriteTextNumber(std::to_string(nums));
}

std::string SpriteTextNumber(std::string_view nums) {
    std::string text;
    for (size_t start = 0; start < nums.size();) {
        // Takes at least one byte, so the loop advances even on a stray continuation byte.
        size_t end = start + 1;
        while (end < nums.size() && IsContinuationByte(nums[end])) {
            ++end;
        }
        text += "<sprite=";
        text += nums.substr(start, end - start);
        text += '>';
        start = end;
    }
    return text;
}

Platform::Color HexToColor(std::string_view hex) {
    const std::string digits = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
    if (digits.size() < 6) {
        throw std::invalid_argument("HexToColor: '" + std::string(hex) +
                                    "' has fewer than six hexadecimal digits");
    }
    // "#FF800080" leaves eight digits and gives alpha 128 / 255, about 0.5; with seven digits the
    // last is ignored and alpha is 1.
    const float alpha = digits.size() == 8 ? Channel(digits, 6) : 1.0f;
    return {Channel(digits, 0), Channel(digits, 2), Channel(digits, 4), alpha};
}

}  // namespace Common::Utils
