/*
 * Holds the ending bullet back with a task: the recover hook queues PlayEnd on the bullet's
 * `recoverTasks`, and the clip's end callback completes the source it waits for. When there is no
 * player or no state to play, the task finishes at once and causes no delay.
 */
#include "gameplay/skill/func/bullet/play_ani_on_recover.h"

#include "gameplay/skill/bullet.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void PlayAniOnRecover::OnCreate() {
    Base::OnCreate();
    if (!ani) {
        ani = Platform::Ref<Platform::AnimationPlayer>(
            entity().GetComponent<Platform::AnimationPlayer>());
    }
}

void PlayAniOnRecover::OnBulletRecover() {
    if (Skill::Bullet* owner = bullet.get()) {
        owner->recoverTasks.push_back(PlayEnd());
    }
}

Platform::Task<void> PlayAniOnRecover::PlayEnd() {
    Platform::AnimationPlayer* player = ani.get();
    Platform::AnimationState* state = player ? player->PlayFromStart(aniClip) : nullptr;
    if (!state) {
        co_return;
    }
    // A fresh source for each run, because a completed one cannot be waited on again.
    source = Platform::CompletionSource<bool>();
    aniState = Platform::Ref<Platform::AnimationState>(state);
    // The callback and the wait use local copies, so a later run that replaces the members does
    // not disturb this one.
    Platform::CompletionSource<bool> done = source;
    state->events.OnEnd = Platform::Function<void()>([done]() mutable { done.TrySetResult(true); });
    Platform::Ref<Platform::AnimationState> playing = aniState;
    co_await done.task();
    // The state may be gone after the wait, hence the new check; clearing the callback keeps a
    // later end from firing it.
    if (Platform::AnimationState* ended = playing.get()) {
        ended->events.OnEnd = nullptr;
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
