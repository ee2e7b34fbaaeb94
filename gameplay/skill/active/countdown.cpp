/*
 * Start stamps let an ending countdown be told apart from a restart of the same id.
 */
#include "gameplay/skill/active/countdown.h"

#include <algorithm>

namespace Quorvel::Skill {

void Countdown::Start(Common::Collections::Map<int, float>& left, int id, float time) {
    left.Set(id, time);
    ++starts_[id];
}

uint32_t Countdown::Stamp(int id) const {
    auto found = starts_.find(id);
    return found == starts_.end() ? 0 : found->second;
}

bool Countdown::Ending(int id, uint32_t stamp) const {
    // Id and stamp must both match, so a countdown restarted by an end listener can itself be
    // ended.
    return std::find(ending_.begin(), ending_.end(), Mark{id, stamp}) != ending_.end();
}

void Countdown::CopyIds(const Common::Collections::Map<int, float>& left, std::vector<int>& ids) {
    ids.clear();
    // Copied because listeners may change the map during the walk.
    for (const auto& entry : left) {
        ids.push_back(entry.first);
    }
}

}  // namespace Quorvel::Skill
