#pragma once

#include <deque>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Item {

class AttractableItem;

// Makes items fly to the hero: queued items start their flight in batches of ten queue entries
// every 0.05 s of game time, and the pull-all passes mark at most 51 resting items per frame,
// nearest first. One per battle, owned by Env (Env::collector). Its waits run on the hub: while
// the hub is disabled, queued items do not start. Main thread only.
class Attractor : public Platform::Object {
  public:
    // Queue entries started per batch, seconds between batches, items marked per frame.
    static constexpr int kBatch = 10;
    static constexpr float kBatchSeconds = 0.05f;
    static constexpr int kMarksPerFrame = 51;

    // Every attractable item whose object is active, in the order enabled.
    std::vector<Platform::Ref<AttractableItem>> collects;
    // The hub.
    Platform::Ref<Env> env;
    // Items waiting for their flight: the ordinary queue and the magnet trigger's queue.
    std::deque<Platform::Ref<AttractableItem>> collectings;
    std::deque<Platform::Ref<AttractableItem>> collectingsCol;
    // Whether the drain of the ordinary queue, or of the magnet queue, is running.
    bool IsCollecting = false;
    bool IsCollectingCol = false;

    explicit Attractor(Env* env);

    // Appends `item` to `collectings`, then StartAttract.
    void Enqueue(AttractableItem* item);
    // Appends `item` to `collectingsCol`, then StartAttractOnCol.
    void EnqueueOnCol(AttractableItem* item);
    // Starts draining the ordinary / magnet queue unless its drain is running; the first batch
    // starts in this call.
    void StartAttract();
    void StartAttractOnCol();
    // Starts a pass that sends every resting item to the hero, nearest first, 51 per frame.
    void AttractAll();
    // The same for the resting items that the main camera shows.
    void AttractInCamera();

  private:
    Platform::Task<void> Drain(std::deque<Platform::Ref<AttractableItem>>& queue, bool& running);
    Platform::Task<void> Pass(bool onScreenOnly);
};

}  // namespace Quorvel::Item
