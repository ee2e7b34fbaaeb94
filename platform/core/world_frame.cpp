#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/world.h"

// The frame driver: one World::Tick runs the phases in the order it reads, in each phase the
// component hooks first (in creation order), then the frame systems' part (in creation order).
namespace Platform {
namespace {

// Calls `phase` on every system; by index, since a system may add another while it runs.
template <class... Args>
void RunSystems(std::vector<std::unique_ptr<FrameSystem>>& systems,
                void (FrameSystem::*phase)(Args...), Args... args) {
    for (size_t i = 0; i < systems.size(); ++i) {
        (systems[i].get()->*phase)(args...);
    }
}

}  // namespace

namespace {

// Calls `call` on the components of `list` that run and have started; those added meanwhile
// wait for the next pass.
template <class F>
void ForEachRunningIn(const std::vector<Ref<Component>>& list, F&& call) {
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i].get();
        if (component && component->isActiveAndEnabled() && component->started()) {
            call(*component);
        }
    }
}

}  // namespace

template <class F>
void World::ForEachRunning(F&& call) {
    ForEachRunningIn(components_, call);
}

template <class F>
void World::ForEachRunningWith(size_t index, F&& call) {
    ForEachRunningIn(frameHookComponents_[index], call);
}

void World::Tick(float realDeltaTime) {
    if (phase_ != FramePhase::BetweenTicks) {
        throw std::logic_error(
            "World::Tick was called during a tick (from a hook or a callback of this frame); a "
            "tick inside a tick is refused");
    }
    // Whatever escapes a phase, the next tick starts from a world between ticks.
    struct PhaseReset {
        FramePhase& phase;
        ~PhaseReset() { phase = FramePhase::BetweenTicks; }
    } reset{phase_};
    MakeCurrent();
    if (!std::isfinite(realDeltaTime) || realDeltaTime < 0) {
        realDeltaTime = 0;
    }
    time_.unscaledDeltaTime_ = realDeltaTime;
    time_.deltaTime_ = realDeltaTime * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.unscaledTime_ += realDeltaTime;
    ++time_.frameCount_;

    phase_ = FramePhase::Start;
    RunPendingStarts();

    phase_ = FramePhase::FixedUpdate;
    RunFixedSteps();

    phase_ = FramePhase::Input;
    RunSystems(systems_, &FrameSystem::Input);

    phase_ = FramePhase::Update;
    float dt = time_.deltaTime_;
    ForEachRunningWith(1, [&](Component& c) { RunHook(c, "OnUpdate", [&] { c.OnUpdate(dt); }); });
    RunSystems(systems_, &FrameSystem::Update);

    phase_ = FramePhase::LateUpdate;
    ForEachRunningWith(
        2, [&](Component& c) { RunHook(c, "OnLateUpdate", [&] { c.OnLateUpdate(dt); }); });
    RunSystems(systems_, &FrameSystem::LateUpdate);

    phase_ = FramePhase::Visibility;
    RunSystems(systems_, &FrameSystem::Visibility);

    phase_ = FramePhase::EndOfFrame;
    RunSystems(systems_, &FrameSystem::EndOfFrame);
    ProcessDestroyQueue();
    auto gone = [](const Ref<Component>& ref) { return !ref; };
    std::erase_if(components_, gone);
    for (auto& list : frameHookComponents_) {
        std::erase_if(list, gone);
    }
}

void World::RunPendingStarts() {
    // Components that begin running during these starts wait for the next tick.
    std::swap(startBatch_, pendingStart_);
    for (const Ref<Component>& ref : startBatch_) {
        Component* component = ref.get();
        if (component) {
            component->startQueued_ = false;
        }
        if (component && component->running_ && !component->started_) {
            component->started_ = true;
            RunHook(*component, "OnStart", [&] { component->OnStart(); });
        }
    }
    startBatch_.clear();
}

void World::RunFixedSteps() {
    const double step = time_.fixedDeltaTime_;
    time_.fixedAccumulator_ +=
        static_cast<double>(std::min(time_.deltaTime_, time_.maximumDeltaTime_));
    // A small tolerance so that accumulated float steps do not lose a step to rounding.
    while (time_.fixedAccumulator_ + 1e-7 >= step) {
        time_.fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        float dt = time_.fixedDeltaTime_;
        ForEachRunningWith(
            0, [&](Component& c) { RunHook(c, "OnFixedUpdate", [&] { c.OnFixedUpdate(dt); }); });
        RunSystems(systems_, &FrameSystem::FixedStep, dt);
        time_.inFixedStep_ = false;
    }
    if (time_.fixedAccumulator_ < 0) {
        time_.fixedAccumulator_ = 0;
    }
}

void World::SendAppPause(bool paused) {
    ForEachRunning([&](Component& c) { RunHook(c, "OnAppPause", [&] { c.OnAppPause(paused); }); });
}

void World::SendAppQuit() {
    ForEachRunning([&](Component& c) { RunHook(c, "OnAppQuit", [&] { c.OnAppQuit(); }); });
}

}  // namespace Platform
