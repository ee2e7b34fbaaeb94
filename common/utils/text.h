#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/reflect/markers.h"
#include "platform/render/color.h"

namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// The number in decimal, as SpriteTextNumber of that text: 305 gives the tags of 3, 0 and 5.
std::string SpriteTextNumber(int32_t nums);
// One tag "<sprite=c>" for each character c of `nums` (UTF-8), in order: the rich-text form of
// a number drawn with one sprite per digit ("-" included).
std::string SpriteTextNumber(std::string_view nums);

// A colour from hexadecimal text "RRGGBB" or "RRGGBBAA" (either letter case), with every "0x"
// and "#" removed first. Alpha is 255 unless exactly eight digits remain; more than six digits
// other than eight are read as RRGGBB and the rest ignored. Channels are divided by 255.
// Throws std::invalid_argument when fewer than six characters remain or a pair read is not
// hexadecimal.
Platform::Color HexToColor(std::string_view hex);

}  // namespace Common::Utils
