#include "gameplay/stage/loading_scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "common/resource/mgr.h"
#include "common/utils/waits.h"
#include "gameplay/stage/clip_playback.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace GamePlay::Func {
namespace {

// The priority both loads give the scene load.
constexpr int kLoadPriority = 100;
// How close the slider must come to the progress to snap onto it.
constexpr float kCatchUp = 0.01f;
// Real seconds of the black cover's fade.
constexpr float kBlackOutSeconds = 1;

// Takes the end reaction `id` off `playing`, if that state still exists.
void DropEndReaction(const Platform::Ref<Platform::AnimationState>& playing,
                     Platform::CallableId id) {
    if (Platform::AnimationState* alive = playing.get()) {
        alive->events.OnEnd.Remove(Platform::Function<void()>(id, [] {}));
    }
}

// Completes `ended` once `elapsed` has, taking the end reaction `id` off `playing` first.
Platform::Task<void> EndAfter(Platform::Task<bool> elapsed, Platform::CompletionSource<bool> ended,
                              Platform::Ref<Platform::AnimationState> playing,
                              Platform::CallableId id) {
    co_await elapsed;
    DropEndReaction(playing, id);
    ended.TrySetResult(true);
}

// A task that completes when `state` next passes its end, or once `realSeconds` of real time
// have passed, whichever comes first. The player advances in game time and only while its
// object is active, so without the bound a paused game, or a screen that another load has
// already hidden, would never see the end and the load would hold the touch mask for good.
// Only the end reaction and the bound's wait hold its source: when both go without ending
// (the world ends), the task is abandoned and its waiter destroyed rather than kept alive.
Platform::Task<bool> UntilEnd(Platform::Component& host, Platform::AnimationState& state,
                              float realSeconds) {
    Platform::CompletionSource<bool> ended;
    Platform::Task<bool> task = ended.task();
    const Platform::CallableId id = Platform::NewCallableToken();
    Platform::Ref<Platform::AnimationState> playing(&state);
    state.events.OnEnd.Add(Platform::Function<void()>(id, [ended, playing, id]() mutable {
        DropEndReaction(playing, id);
        ended.TrySetResult(true);
    }));
    EndAfter(Common::Utils::UnScaledDelay(&host, realSeconds), std::move(ended), std::move(playing),
             id);
    return task;
}

}  // namespace

void LoadingScene::OnCreate() {
    ins_ = Platform::Ref<LoadingScene>(this);
    if (Platform::Entity* shown = content.get()) {
        shown->SetActive(false);
    }
    setEnabled(false);
}

void LoadingScene::OnDestroy() {
    if (ins_.get() == this) {
        ins_ = nullptr;
    }
}

float LoadingScene::uiprogress() const {
    const Platform::UI::Slider* bar = slider.get();
    return bar ? bar->value() : 0.0f;
}

void LoadingScene::setUiprogress(float value) {
    if (Platform::UI::Slider* bar = slider.get()) {
        bar->setValue(value);
    }
}

float LoadingScene::loadSceneProgress() const {
    return asyncHandle.percentComplete();
}

void LoadingScene::setRunning(bool value) {
    _running = value;
    if (Platform::Entity* shown = content.get()) {
        shown->SetActive(value);
    }
    setUiprogress(value ? 0.0f : 1.0f);
    setEnabled(value);
    AddTouchHold(value ? 1 : -1);
}

void LoadingScene::AddTouchHold(int delta) {
    if (Common::Func::RefActive* mask = touchMask.get()) {
        mask->setRefCount(mask->refCount() + delta);
    }
}

void LoadingScene::SetTips(const std::string& key) {
    const std::vector<std::string>* tips = sceneTips[key];
    Platform::UI::Label* label = textTips.get();
    if (!tips || tips->empty() || !label) {
        return;
    }
    int index = Platform::Random::Instance().Range(0, static_cast<int>(tips->size()));
    label->text = (*tips)[static_cast<size_t>(index)];
}

Platform::AnimationState* LoadingScene::PlayFromStart(const std::string& clipName) {
    Common::Animation::ClipPlayerByName* player = subContent.get();
    return player ? detail::PlayNamedFromStart(*player, clipName) : nullptr;
}

void LoadingScene::ShowSubContent() {
    PlayFromStart("show");
}

Platform::Task<bool> LoadingScene::HideSubContent() {
    Platform::AnimationState* state = PlayFromStart("hide");
    if (!state) {
        co_return true;
    }
    // The clip's playing time in real seconds, at the rate the player would play it.
    const Platform::AnimationPlayer* player = subContent->anierComp.get();
    const float rate = player ? player->speed * state->speed : 1.0f;
    const float length = state->length();
    const float realSeconds = rate > 0 ? length / rate : length;
    co_return co_await UntilEnd(*this, *state, realSeconds);
}

Platform::Task<bool> LoadingScene::BlackOut() {
    if (Platform::UI::Image* cover = blackBg.get()) {
        Platform::Ref<Platform::UI::Image> ref(cover);
        world()
            .GetSystem<Platform::TweenSystem>()
            .To<float>([ref] { return ref->color.a; },
                       [ref](const float& alpha) { ref->color.a = alpha; }, 0.0f, kBlackOutSeconds)
            .SetUpdate(true)
            .SetTarget(cover);
    }
    co_await Common::Utils::UnScaledDelay(this, kBlackOutSeconds);
    co_return true;
}

uint64_t LoadingScene::StartLoad(const std::string& key, bool activateOnLoad,
                                 Platform::Task<void>& loaded) {
    Platform::SceneHandle handle = Common::Resource::Mgr::LoadScene(
        key, Platform::SceneLoadMode::Single, activateOnLoad, kLoadPriority);
    loaded = handle.task();
    uint64_t id = ++nextLoad_;
    loads_.push_back({id, std::move(handle)});
    return id;
}

const Platform::SceneHandle* LoadingScene::Kept(uint64_t id) const {
    auto found = std::find_if(loads_.begin(), loads_.end(),
                              [id](const RunningLoad& load) { return load.id == id; });
    return found == loads_.end() ? nullptr : &found->handle;
}

void LoadingScene::Forget(uint64_t id) {
    std::erase_if(loads_, [id](const RunningLoad& load) { return load.id == id; });
}

Platform::Task<bool> LoadingScene::AsyncLoad(std::string key) {
    return RunLoad(Platform::Ref<LoadingScene>(this), std::move(key));
}

Platform::Task<bool> LoadingScene::AsyncLoadQuiet(std::string key) {
    return RunQuietLoad(Platform::Ref<LoadingScene>(this), std::move(key));
}

Platform::Task<bool> LoadingScene::RunLoad(Platform::Ref<LoadingScene> self, std::string key) {
    self->setRunning(true);
    self->SetTips(key);
    self->ShowSubContent();
    // Only tasks in this frame, never the handle (see RunningLoad).
    Platform::Task<void> loaded;
    const uint64_t load = self->StartLoad(key, false, loaded);
    self->asyncHandle = *self->Kept(load);
    if (self->source) {
        // The load it followed goes on without the slider rather than waiting for good.
        self->source->TrySetResult(true);
    }
    self->source.emplace();
    Platform::Task<bool> caughtUp = self->source->task();
    // A failed load or activation takes the screen down: it would otherwise stay up and
    // swallow every touch for good.
    std::exception_ptr failure;
    try {
        co_await loaded;
        if (const Platform::SceneHandle* handle = self ? self->Kept(load) : nullptr) {
            self->scene = *handle;
        }
        co_await caughtUp;
        const Platform::SceneHandle* handle = self ? self->Kept(load) : nullptr;
        if (!handle) {
            co_return false;
        }
        self->setEnabled(false);
        Platform::Task<void> activated = handle->ActivateAsync();
        co_await activated;
    } catch (...) {
        failure = std::current_exception();
    }
    if (LoadingScene* screen = self.get()) {
        screen->Forget(load);
        if (failure) {
            screen->setRunning(false);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!self) {
        co_return false;
    }
    co_await self->HideSubContent();
    if (!self) {
        co_return false;
    }
    co_await self->BlackOut();
    if (!self) {
        co_return false;
    }
    self->setRunning(false);
    co_return true;
}

Platform::Task<bool> LoadingScene::RunQuietLoad(Platform::Ref<LoadingScene> self, std::string key) {
    self->AddTouchHold(1);
    // Only the task in this frame, never the handle (see RunningLoad).
    Platform::Task<void> loaded;
    const uint64_t load = self->StartLoad(key, true, loaded);
    std::exception_ptr failure;
    try {
        co_await loaded;
    } catch (...) {
        failure = std::current_exception();
    }
    if (LoadingScene* screen = self.get()) {
        if (const Platform::SceneHandle* handle = screen->Kept(load); handle && !failure) {
            screen->scene = *handle;
        }
        screen->Forget(load);
        screen->AddTouchHold(-1);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return true;
}

void LoadingScene::OnUpdate(float) {
    if (!asyncHandle.isValid() || !source || source->task().IsCompleted()) {
        return;
    }
    Platform::UI::Slider* bar = slider.get();
    if (!bar) {
        source->TrySetResult(true);
        return;
    }
    float progress = loadSceneProgress();
    float step = std::clamp(speed * world().time().unscaledDeltaTime(), 0.0f, 1.0f);
    float value = bar->value() + (progress - bar->value()) * step;
    bar->setValue(value);
    if (std::abs(bar->value() - progress) <= kCatchUp) {
        bar->setValue(progress);
        source->TrySetResult(true);
    }
}

}  // namespace GamePlay::Func
