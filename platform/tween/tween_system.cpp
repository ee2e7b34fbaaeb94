/*
 * Creates the tweens of a world, steps them on Update and frees the ended ones. The factory
 * methods wrap a getter and a setter, or a rotation, in a track and pass it to Add, which appends
 * the tween to tweens_. Kill, Pause and Play go through ForEach, which leaves ended tweens in the
 * list; Update is what erases them. That keeps indices and references valid while callbacks add or
 * kill tweens.
 */
#include "platform/tween/tween_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/world.h"
#include "platform/tween/tween_track.h"

namespace Platform {

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() = default;

Tween& TweenSystem::Add(std::unique_ptr<TweenTrack> track, float duration, Object* target,
                        const char* kind) {
    std::string name = target ? fmt::format("{} of '{}'", kind, target->name()) : kind;
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not.
    tweens_.push_back(
        std::unique_ptr<Tween>(new Tween(std::move(track), duration, target, std::move(name))));
    return *tweens_.back();
}

// The lambdas hold a bare pointer to the transform. The entity is passed as target so that Step
// ends the tween, before calling them, once the entity is destroyed.
Tween& TweenSystem::Move(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return Add(
        std::make_unique<ValueTrack<glm::vec3>>(
            [t] { return t->position(); }, [t](const glm::vec3& p) { t->setPosition(p); }, end),
        duration, &transform.entity(), "Move");
}

Tween& TweenSystem::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return Add(std::make_unique<ValueTrack<glm::vec3>>(
                   [t] { return t->localPosition(); },
                   [t](const glm::vec3& p) { t->setLocalPosition(p); }, end),
               duration, &transform.entity(), "LocalMove");
}

Tween& TweenSystem::LocalMoveY(Transform& transform, float endY, float duration) {
    Transform* t = &transform;
    return Add(std::make_unique<ValueTrack<float>>([t] { return t->localPosition().y; },
                                                   [t](const float& y) {
                                                       // Reads the whole position again at each step, so
                                                       // changes made to x and z in the meantime are kept.
                                                       glm::vec3 p = t->localPosition();
                                                       p.y = y;
                                                       t->setLocalPosition(p);
                                                   },
                                                   endY),
               duration, &transform.entity(), "LocalMoveY");
}

Tween& TweenSystem::LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                                RotateMode mode) {
    return Add(std::make_unique<LocalRotationTrack>(transform, endDegrees, mode), duration,
               &transform.entity(), "LocalRotate");
}

// std::type_identity_t keeps `get` and `set` out of deduction, so T comes from `end` alone and
// lambdas can convert to std::function.
template <class T>
Tween& TweenSystem::To(std::type_identity_t<std::function<T()>> get,
                       std::type_identity_t<std::function<void(const T&)>> set, T end,
                       float duration) {
    return Add(std::make_unique<ValueTrack<T>>(std::move(get), std::move(set), end), duration,
               nullptr, "Value");
}

// The template's body is in this file, so callers elsewhere can link only against the types
// instantiated here.
template Tween& TweenSystem::To<float>(std::function<float()>, std::function<void(const float&)>,
                                       float, float);
template Tween& TweenSystem::To<glm::vec2>(std::function<glm::vec2()>,
                                           std::function<void(const glm::vec2&)>, glm::vec2, float);
template Tween& TweenSystem::To<glm::vec3>(std::function<glm::vec3()>,
                                           std::function<void(const glm::vec3&)>, glm::vec3, float);
template Tween& TweenSystem::To<glm::vec4>(std::function<glm::vec4()>,
                                           std::function<void(const glm::vec4&)>, glm::vec4, float);

template <class Match, class F>
int TweenSystem::ForEach(Match&& match, F&& action) {
    // By index over the tweens that exist now: an action may run callbacks that add tweens.
    int reached = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference survives a growing vector, since reallocation moves the owning pointers
        // and not the tweens.
        Tween& tween = *tweens_[i];
        // Checked on arrival, so a tween that an earlier action ended is not counted: if killing
        // the first of three also kills the second, the result is 2.
        if (tween.isActive() && match(tween)) {
            action(tween);
            ++reached;
        }
    }
    return reached;
}

template <class F>
int TweenSystem::ForEachOf(const Object& target, F&& action) {
    return ForEach([&](const Tween& tween) { return tween.IsTargeting(target); }, action);
}

int TweenSystem::Kill(const Object& target, bool complete) {
    return ForEachOf(target, [&](Tween& tween) { tween.Kill(complete); });
}

int TweenSystem::Pause(const Object& target) {
    return ForEachOf(target, [](Tween& tween) { tween.Pause(); });
}

int TweenSystem::Play(const Object& target) {
    return ForEachOf(target, [](Tween& tween) { tween.Play(); });
}

std::vector<Ref<Tween>> TweenSystem::TweensOf(const Object& target) const {
    std::vector<Ref<Tween>> out;
    for (const auto& tween : tweens_) {
        if (tween->isActive() && tween->IsTargeting(target)) {
            out.emplace_back(tween.get());
        }
    }
    return out;
}

// Tweens that completion callbacks create during this call are not reached and stay alive.
int TweenSystem::KillAll(bool complete) {
    return ForEach([](const Tween&) { return true; }, [&](Tween& tween) { tween.Kill(complete); });
}

size_t TweenSystem::activeCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [](const auto& tween) { return tween->isActive(); });
}

void TweenSystem::Update() {
    const float gameTime = world_.time().deltaTime();
    const float realTime = world_.time().unscaledDeltaTime();
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        tween.Step(tween.unscaled_ ? realTime : gameTime);
    }
    // Erased after the loop, because removing inside it would shift the indices and could free a
    // tween whose callback is still running.
    std::erase_if(tweens_, [](const auto& tween) { return !tween->isActive(); });
}

void TweenSystem::ComponentDestroyed(Component& component) {
    // End neither applies the track nor runs a callback, so nothing is written to the component on
    // its way out.
    ForEachOf(component, [](Tween& tween) { tween.End(); });
}

}  // namespace Platform
