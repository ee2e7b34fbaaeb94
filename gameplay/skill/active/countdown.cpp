#include "gameplay/skill/active/countdown.h"

namespace Quorvel::Skill {

void Countdown::Start(Common::Collections::Map<int, float>& left, int id, float time,
                      std::unordered_map<int, uint32_t>& starts) {
    left.Set(id, time);
    ++starts[id];
}

uint32_t Countdown::Stamp(const std::unordered_map<int, uint32_t>& starts, int id) {
    auto found = starts.find(id);
    return found == starts.end() ? 0 : found->second;
}

void Countdown::EndUnlessRestarted(Common::Collections::Map<int, float>& left, int id,
                                   uint32_t stamp, std::unordered_map<int, uint32_t>& starts) {
    if (Stamp(starts, id) == stamp) {
        left.erase(id);
        starts.erase(id);
    }
}

void Countdown::CopyIds(const Common::Collections::Map<int, float>& left, std::vector<int>& ids) {
    ids.clear();
    for (const auto& entry : left) {
        ids.push_back(entry.first);
    }
}

}  // namespace Quorvel::Skill
