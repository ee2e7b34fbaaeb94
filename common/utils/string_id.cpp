/*
 * Builds identifiers from two replaceable sources, one for GUID bytes and one for local time, held
 * in a single Sources object. GenerateStringID reads both on each call, so a change made by
 * SetStringIdSources takes effect from the next identifier.
 */
#include "common/utils/string_id.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <random>
#include <utility>

namespace Common::Utils {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr int64_t kTicksPerSecond = 10000000;

std::array<uint8_t, 16> RandomGuidBytes() {
    static std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Each 32-bit word fills four bytes, lowest first.
        const uint32_t word = device();
        for (size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
        }
    }
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return bytes;
}

int64_t LocalTicksNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t sinceUnix =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    // The zone offset is in seconds east of UTC: at UTC+2, 7200 seconds add 72000000000 ticks.
    return kUnixEpochTicks + sinceUnix + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

struct Sources {
    GuidBytesSource guidBytes = RandomGuidBytes;
    LocalTicksSource localTicks = LocalTicksNow;
};

Sources& Current() {
    static Sources sources;
    return sources;
}

}  // namespace

std::string GenerateStringID() {
    // Unsigned arithmetic wraps exactly as two's-complement signed arithmetic would.
    uint64_t product = 1;
    for (uint8_t byte : Current().guidBytes()) {
        // Adding 1 keeps a zero byte from wiping out the whole product.
        product *= static_cast<uint64_t>(byte) + 1;
    }
    // A product below the ticks wraps: 6 - 10 prints as fffffffffffffffc.
    const uint64_t id = product - static_cast<uint64_t>(Current().localTicks());
    return fmt::format("{:x}", id);
}

void SetStringIdSources(GuidBytesSource guidBytes, LocalTicksSource localTicks) {
    Sources& sources = Current();
    // Calling an empty std::function throws, so the default takes its place here.
    sources.guidBytes = guidBytes ? std::move(guidBytes) : RandomGuidBytes;
    sources.localTicks = localTicks ? std::move(localTicks) : LocalTicksNow;
}

}  // namespace Common::Utils
