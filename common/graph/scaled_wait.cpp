/*
 * Splits a wait between two sides that meet in `times`. Countdown adds an entry under a fresh key
 * and looks once a frame whether it is still there, while OnUpdate lowers the entries and erases
 * those that run out. That erasure is what tells a routine its wait is over.
 */
#include "common/graph/scaled_wait.h"

#include "platform/tasks/scheduler.h"

namespace Common::GraphFunc {

namespace {

// A task that can never complete: a routine awaiting it stops.
Platform::Task<void> Never() {
    Platform::CompletionSource<void> source;
    return source.task();
}

}  // namespace

Platform::Routine ScaledWait::Countdown(Platform::Ref<ScaledWait> owner, float time,
                                        std::optional<Platform::CompletionSource<bool>> done) {
    if (!owner) {
        co_await Never();
    }
    uint64_t key = owner->nextKey_++;
    owner->times[key] = time;
    while (true) {
        co_await Platform::NextFrame();
        if (!owner) {
            co_await Never();
        }
        if (!owner->times.count(key)) {
            break;
        }
    }
    if (done) {
        done->TrySetResult(true);
    }
}

Platform::Routine ScaledWait::ScaleWait(float time) {
    return Countdown(this, time, std::nullopt);
}

Platform::Routine ScaledWait::ScaleWait(float time, Platform::CompletionSource<bool> done) {
    return Countdown(this, time, std::move(done));
}

Utils::CoroutineTask ScaledWait::ScaleWaitAsync(float time) {
    Platform::CompletionSource<bool> done;
    // Taken before `done` is moved into the routine below.
    Platform::Task<bool> task = done.task();
    return {Platform::StartRoutine(*this, ScaleWait(time, std::move(done))), std::move(task)};
}

void ScaledWait::OnUpdate(float deltaTime) {
    if (scale <= 0 || times.empty()) {
        return;
    }
    // Erasing while iterating the map would invalidate the iterator in use, so the keys are copied
    // first.
    keys.clear();
    for (const auto& entry : times) {
        keys.push_back(entry.first);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        float& left = times[*it];
        // At scale 2 and frames of 0.1 seconds, a wait of 0.5 goes to 0.3, 0.1 and -0.1, ending in
        // the third frame.
        left -= deltaTime * scale;
        if (left <= 0) {
            times.erase(*it);
        }
    }
}

}  // namespace Common::GraphFunc
