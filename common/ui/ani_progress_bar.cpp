/*
 * Animates a slider's value or an image's fill amount through the world's tween system. Both
 * components pass a getter and a setter to Glide, which replaces the tween held in their tween
 * field, so each has at most one running. Destroying the component stops it.
 */
#include "common/ui/ani_progress_bar.h"

#include <functional>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace Common::UI {
namespace {

// Kills `tween`, then tweens the value behind `get` / `set` to `target`, tied to `owner`.
void Glide(Platform::Component& host, Platform::Object& owner,
           Platform::Ref<Platform::Tween>& tween, std::function<float()> get,
           std::function<void(const float&)> set, float target, float duration) {
    // The old tween goes first, or two would write the same value to different targets.
    if (Platform::Tween* running = tween.get()) {
        running->Kill();
    }
    tween = &host.world()
                 .GetSystem<Platform::TweenSystem>()
                 .To<float>(std::move(get), std::move(set), target, duration)
                 .SetTarget(&owner);
}

void KillTween(Platform::Ref<Platform::Tween>& tween) {
    if (Platform::Tween* running = tween.get()) {
        running->Kill();
    }
    tween = nullptr;
}

}  // namespace

Platform::UI::Slider* AniProgressBar::progressBar() {
    // Looked up again while the Ref is empty, so a slider assigned beforehand is kept.
    if (!_progressBar) {
        _progressBar = entity().GetComponent<Platform::UI::Slider>();
    }
    return _progressBar.get();
}

void AniProgressBar::setValue(float target) {
    Platform::UI::Slider* bar = progressBar();
    if (!bar) {
        return;
    }
    // The callbacks outlive this call, so they hold a Ref of their own and not the local pointer
    // or this.
    Platform::Ref<Platform::UI::Slider> ref(bar);
    Glide(
        *this, *bar, tween, [ref] { return ref->value(); },
        [ref](const float& v) { ref->setValue(v); }, target, duration);
}

void AniProgressBar::OnDestroy() {
    // The tween is tied to the slider, not to this component, so it has to be stopped here.
    KillTween(tween);
}

void AniProgressBar2::setValue(float target) {
    // Unlike the slider version there is no lookup: the image must have been assigned.
    Platform::UI::Image* shown = image.get();
    if (!shown) {
        return;
    }
    Platform::Ref<Platform::UI::Image> ref(shown);
    Glide(
        *this, *shown, tween, [ref] { return ref->fillAmount(); },
        [ref](const float& v) { ref->setFillAmount(v); }, target, duration);
}

void AniProgressBar2::OnDestroy() {
    KillTween(tween);
}

}  // namespace Common::UI
