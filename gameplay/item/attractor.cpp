/*
 * Starts item flights gradually. Items enter one of two queues, each emptied in timed batches by
 * its own drain, so magnet pick-ups do not wait behind the ordinary queue. A pass over `collects`
 * marks items nearest first, spread over frames, and feeds the ordinary queue. Drains and passes
 * both wait on the hub, so they need it running.
 */
#include "gameplay/item/attractor.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "common/utils/camera_view.h"
#include "common/utils/waits.h"
#include "gameplay/hub/env.h"
#include "gameplay/item/attractable_item.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"

namespace Quorvel::Item {

Attractor::Attractor(Env* env) : env(env) {}

void Attractor::Enqueue(AttractableItem* item) {
    collectings.emplace_back(item);
    StartAttract();
}

void Attractor::EnqueueOnCol(AttractableItem* item) {
    collectingsCol.emplace_back(item);
    StartAttractOnCol();
}

void Attractor::StartAttract() {
    // The flag admits one drain per queue; an item added while it runs is picked up by that drain.
    if (!IsCollecting) {
        Drain(collectings, IsCollecting);
    }
}

void Attractor::StartAttractOnCol() {
    if (!IsCollectingCol) {
        Drain(collectingsCol, IsCollectingCol);
    }
}

void Attractor::AttractAll() {
    Pass(false);
}

void Attractor::AttractInCamera() {
    Pass(true);
}

Platform::Task<void> Attractor::Drain(std::deque<Platform::Ref<AttractableItem>>& queue,
                                      bool& running) {
    running = true;
    // The wait follows the last batch too, so items queued during it go out in the next one. From
    // an idle queue, kBatch + 1 items start as kBatch at once and one after kBatchSeconds.
    while (!queue.empty()) {
        for (int i = 0; i < kBatch && !queue.empty(); ++i) {
            Platform::Ref<AttractableItem> item = queue.front();
            queue.pop_front();
            if (AttractableItem* alive = item.get()) {
                alive->Attract();
            }
        }
        // Never resumes when the hub stops running: the drain then stays marked as running.
        co_await Common::Utils::Delay(env.get(), kBatchSeconds).task;
    }
    running = false;
}

Platform::Task<void> Attractor::Pass(bool onScreenOnly) {
    Env* hub = env.get();
    Platform::Entity* hero = hub ? hub->player.get() : nullptr;
    if (!hero) {
        co_return;
    }
    Platform::Ref<Platform::Entity> heroRef(hero);
    glm::vec3 from = hero->transform().position();
    struct Entry {
        Platform::Ref<AttractableItem> item;
        float distance;
    };
    // A copy, because `collects` can change while the pass waits between frames. Distances are
    // from the hero's position at the start and are not refreshed.
    std::vector<Entry> snapshot;
    for (const Platform::Ref<AttractableItem>& item : collects) {
        if (AttractableItem* alive = item.get(); alive && !alive->isMovingToTarget()) {
            snapshot.push_back({item, glm::distance(from, alive->transform().position())});
        }
    }
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    int marked = 0;
    for (const Entry& entry : snapshot) {
        // The item may have been destroyed or started flying during a wait.
        AttractableItem* item = entry.item.get();
        if (!item || item->isMovingToTarget()) {
            continue;
        }
        if (onScreenOnly &&
            !Common::Utils::CheckObjectInCamera(Platform::Camera::main(item->world()),
                                                item->transform().position())) {
            continue;
        }
        Platform::Entity* target = heroRef.get();
        if (!target) {
            co_return;
        }
        item->MarkToAttract(target, false);
        Enqueue(item);
        if (++marked >= kMarksPerFrame) {
            marked = 0;
            co_await Common::Utils::DelayFrame(env.get()).task;
        }
    }
}

}  // namespace Quorvel::Item
