#pragma once

#include <cstdint>

#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

// Process-wide tallies of the buff traffic, for the runner's summary and for benchmarks:
// buffs made and started, adds that stacked on a held buff, adds that a reaction consumed,
// and buffs ended.
struct QUORVEL_HIDDEN BuffStats {
    int64_t added = 0;
    int64_t stacked = 0;
    int64_t reacted = 0;
    int64_t ended = 0;

    static BuffStats& ins() {
        static BuffStats stats;
        return stats;
    }
};

}  // namespace Quorvel::Buff
