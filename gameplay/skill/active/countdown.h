#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/collections/map.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {

// The per-id bookkeeping shared by the cool-down and duration countdowns: a start stamp per id,
// so that an end does not erase an entry that one of its own listeners started again, and the
// countdowns whose end events are being raised, so that a clear from one of those listeners
// does not end the same countdown a second time. Main thread only.
class QUORVEL_HIDDEN Countdown {
  public:
    // Stores `time` seconds for `id` in `left` (replacing a running value) and stamps a new
    // start.
    void Start(Common::Collections::Map<int, float>& left, int id, float time);
    // Ends the countdown of `id` that runs now: `raise()` (its end events), then `id` leaves
    // `left` unless a listener started it again meanwhile. Nothing while that same countdown's
    // end events are being raised. A failing listener leaves `id` in `left`.
    template <class Raise>
    void End(Common::Collections::Map<int, float>& left, int id, Raise&& raise) {
        const uint32_t stamp = Stamp(id);
        if (Ending(id, stamp)) {
            return;
        }
        {
            EndingMark mark(ending_, id, stamp);
            raise();
        }
        if (Stamp(id) == stamp) {
            left.erase(id);
            starts_.erase(id);
        }
    }
    // One frame of every countdown in `left`, last id first: each still running loses
    // `deltaTime` seconds and raises `progress(id, secondsLeft)`; one at or below 0 that is
    // still running then ends through `end(id)`. Listeners may start and clear countdowns;
    // one cleared earlier in the frame is skipped. `ids` is scratch reused across frames;
    // `current` holds the id being counted.
    template <class Progress, class EndOne>
    static void Tick(Common::Collections::Map<int, float>& left, std::vector<int>& ids,
                     int& current, float deltaTime, Progress&& progress, EndOne&& end) {
        CopyIds(left, ids);
        for (size_t i = ids.size(); i-- > 0;) {
            current = ids[i];
            if (!left.contains(current)) {
                continue;
            }
            const float secondsLeft = left.Get(current) - deltaTime;
            left.Set(current, secondsLeft);
            progress(current, secondsLeft);
            if (secondsLeft <= 0 && left.contains(current)) {
                end(current);
            }
        }
    }

  private:
    using Mark = std::pair<int, uint32_t>;

    // Marks one countdown as ending for as long as it lives; ends nest, so the last mark is
    // always its own.
    class EndingMark {
      public:
        EndingMark(std::vector<Mark>& marks, int id, uint32_t stamp) : marks_(marks) {
            marks_.emplace_back(id, stamp);
        }
        EndingMark(const EndingMark&) = delete;
        EndingMark& operator=(const EndingMark&) = delete;
        ~EndingMark() { marks_.pop_back(); }

      private:
        std::vector<Mark>& marks_;
    };

    // Copies the ids of `left` into `ids` (reused, grown as needed).
    static void CopyIds(const Common::Collections::Map<int, float>& left, std::vector<int>& ids);
    uint32_t Stamp(int id) const;
    bool Ending(int id, uint32_t stamp) const;

    std::unordered_map<int, uint32_t> starts_;
    std::vector<Mark> ending_;
};

}  // namespace Quorvel::Skill
