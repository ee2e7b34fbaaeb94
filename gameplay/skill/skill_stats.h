#pragma once

#include <cstdint>

#include "platform/reflect/markers.h"

namespace Quorvel::Skill {

// Process-wide tallies of the hero's skill mechanics, for the runner's summary: active skills
// cast, spears thrown and picked up, pole links made.
struct QUORVEL_HIDDEN SkillStats {
    int64_t activeCasts = 0;
    int64_t spearThrows = 0;
    int64_t spearPickUps = 0;
    int64_t poleLinks = 0;

    static SkillStats& ins() {
        static SkillStats stats;
        return stats;
    }
};

}  // namespace Quorvel::Skill
