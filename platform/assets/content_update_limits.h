#pragma once

#include <cstdint>

namespace Platform {

// How long a content update waits on a server and how much it takes from it.
struct ContentUpdateLimits {
    // Seconds to wait for each download's connection.
    int connectTimeoutSeconds = 15;
    // A download that moves slower than this many bytes per second for `lowSpeedSeconds`
    // (a server that accepts and never answers, or stalls mid-reply) fails.
    int lowSpeedBytesPerSecond = 1;
    int lowSpeedSeconds = 30;
    // The most bytes a file may have when its catalogue entry gives no "size" (with one, the
    // file may not be larger than that).
    uint64_t maxFileBytes = uint64_t{256} << 20;
};

}  // namespace Platform
