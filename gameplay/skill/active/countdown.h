#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/collections/map.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {

// The per-id bookkeeping shared by the cool-down and duration countdowns: seconds left per
// skill id, the scratch copy of the ids walked each frame, and a start stamp per id so that an
// end does not erase an entry that one of its own listeners started again.
class QUORVEL_HIDDEN Countdown {
  public:
    // Stores `time` seconds for `id` (replacing a running value) and stamps a new start.
    static void Start(Common::Collections::Map<int, float>& left, int id, float time,
                      std::unordered_map<int, uint32_t>& starts);
    // The start stamp of `id` now.
    static uint32_t Stamp(const std::unordered_map<int, uint32_t>& starts, int id);
    // Removes `id` unless it was started again since `stamp` was taken.
    static void EndUnlessRestarted(Common::Collections::Map<int, float>& left, int id,
                                   uint32_t stamp, std::unordered_map<int, uint32_t>& starts);
    // Copies the ids of `left` into `ids` (reused, grown as needed).
    static void CopyIds(const Common::Collections::Map<int, float>& left, std::vector<int>& ids);
};

}  // namespace Quorvel::Skill
