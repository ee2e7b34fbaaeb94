#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/frame_system.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace Platform {

class Component;
class Transform;
class TweenTrack;
class World;

// The tweens of one World (`world.GetSystem<TweenSystem>()`). It creates them, steps them at
// frame step 5 (after every OnUpdate), in creation order, and frees them once they have ended.
// A tween created during a step takes its first step in the next frame. Main thread only.
class TweenSystem : public FrameSystem {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;  // frees every tween without callbacks
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Transform tweens, targeted at the transform's entity. World units, degrees, seconds.
    Tween& Move(Transform& transform, const glm::vec3& end, float duration);  // world position
    Tween& LocalMove(Transform& transform, const glm::vec3& end, float duration);
    Tween& LocalMoveY(Transform& transform, float endY, float duration);  // local y only
    Tween& LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                       RotateMode mode = RotateMode::Shortest);  // local Euler angles

    // A value read through `get` when the tween starts and written through `set` at every step;
    // T is float, glm::vec2, glm::vec3 or glm::vec4 (colours). No target until SetTarget:
    // give one when `get` or `set` reach into an object that can be destroyed.
    template <class T>
    Tween& To(std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(const T&)>> set, T end, float duration);

    // Every active tween whose target is `target` (for a transform's tweens, its entity); each
    // returns how many tweens it reached.
    int Kill(const Object& target, bool complete = false);
    int Pause(const Object& target);
    int Play(const Object& target);
    std::vector<Ref<Tween>> TweensOf(const Object& target) const;
    int KillAll(bool complete = false);
    // Tweens neither completed nor killed.
    size_t activeCount() const;

    void Update() override;
    // Kills the component's tweens without callbacks.
    void ComponentDestroyed(Component& component) override;

  private:
    Tween& Add(std::unique_ptr<TweenTrack> track, float duration, Object* target, const char* kind);
    template <class Match, class F>
    int ForEach(Match&& match, F&& action);
    template <class F>
    int ForEachOf(const Object& target, F&& action);

    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // creation order; ended ones until the next step
};

}  // namespace Platform
