#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/reflect/markers.h"

namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// A new identifier: the product of (byte + 1) over the 16 bytes of a new random GUID, minus
// the local time in ticks (100 ns since 0001-01-01), both in wrapping 64-bit arithmetic, as
// lower-case hexadecimal of the two's complement without leading zeros (1 to 16 digits).
std::string GenerateStringID();

using GuidBytesSource = std::function<std::array<uint8_t, 16>()>;
using LocalTicksSource = std::function<int64_t()>;
// Replaces where GenerateStringID takes its GUID bytes and its local time; an empty function
// restores the default (a random version-4 GUID; the system clock in the local time zone).
// Not for scripts: std::function cannot cross.
QUORVEL_HIDDEN void SetStringIdSources(GuidBytesSource guidBytes, LocalTicksSource localTicks);

}  // namespace Common::Utils
