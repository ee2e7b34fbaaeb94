/*
 * Pins down two text helpers with tables of input and expected output. HexToColor drops "0x" and
 * "#" wherever they stand, then reads two hexadecimal digits per channel and throws on text it
 * can't read; SpriteTextNumber wraps each character in a sprite tag.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/utils/text.h"

namespace Common::Utils {
namespace {

TEST(UtilsTextTest, HexToColorReadsRgbAndAnAlphaOfExactlyEightDigits) {
    struct Case {
        const char* hex;
        Platform::Color color;
    };
    // The digits 80 are 128, so the channel is 128 / 255, about 0.502.
    const float orange = 128 / 255.0f;
    const std::vector<Case> cases = {
        {"#FF8000", {1, orange, 0, 1}},
        {"#ff8000", {1, orange, 0, 1}},
        {"FF8000", {1, orange, 0, 1}},
        {"0x00FF0080", {0, 1, 0, 128 / 255.0f}},
        {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
        {"FF80001", {1, orange, 0, 1}},     // seven digits: no alpha
        {"FF800080ZZ", {1, orange, 0, 1}},  // more than eight: the rest is ignored
        {"#0x#FF#8000", {1, orange, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(HexToColor(c.hex), c.color);
    }
}

TEST(UtilsTextTest, HexToColorRejectsShortOrNonHexadecimalText) {
    // "0xFF80" keeps four digits without its prefix, too few for a colour. "FF8000ZZ" has eight
    // characters, so ZZ is read as alpha and rejected. "0XFF8000" fails because a capital X is not
    // stripped.
    for (const char* hex : {"", "#FF800", "0xFF80", "#GG8000", "FF80ZZ", "FF8000ZZ", "0XFF8000"}) {
        SCOPED_TRACE(hex);
        EXPECT_THROW(HexToColor(hex), std::invalid_argument);
    }
}

TEST(UtilsTextTest, SpriteTextNumberGivesOneSpriteTagPerCharacter) {
    struct Case {
        std::string text;
        std::string tags;
    };
    const std::vector<Case> cases = {
        {SpriteTextNumber(305), "<sprite=3><sprite=0><sprite=5>"},
        {SpriteTextNumber(-7), "<sprite=-><sprite=7>"},
        {SpriteTextNumber(0), "<sprite=0>"},
        {SpriteTextNumber("12"), "<sprite=1><sprite=2>"},
        {SpriteTextNumber(""), ""},
        {SpriteTextNumber("x\xC3\x97"), "<sprite=x><sprite=\xC3\x97>"},  // a two-byte character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.tags);
    }
}

}  // namespace
}  // namespace Common::Utils
