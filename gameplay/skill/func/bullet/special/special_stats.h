#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The families of special components, as the runner's summary groups them.
enum class QUORVEL_HIDDEN SpecialFamily : uint8_t {
    Damage,
    Kill,
    Buff,
    Emit,
    Drop,
    Counter,
    Event,
    Trigger,
    Sound,
};

// Process-wide tallies of the special components' actions, for the runner's summary and for
// benchmarks: each component notes its family once each time it acts.
struct QUORVEL_HIDDEN SpecialStats {
    static constexpr size_t kFamilies = 9;
    std::array<int64_t, kFamilies> acted{};

    void Note(SpecialFamily family) { ++acted[static_cast<size_t>(family)]; }
    int64_t Acted(SpecialFamily family) const { return acted[static_cast<size_t>(family)]; }

    // The family's name in the summary: "damage", "kill", ...
    static std::string_view Name(SpecialFamily family) {
        static constexpr std::array<std::string_view, kFamilies> kNames = {
            "damage", "kill", "buff", "emit", "drop", "counter", "event", "trigger", "sound"};
        return kNames[static_cast<size_t>(family)];
    }

    static SpecialStats& ins() {
        static SpecialStats stats;
        return stats;
    }
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
