#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/object.h"

namespace Platform {

class Entity;
class Transform;
class World;
class Collider2D;
struct Collision2D;

// A behaviour attached to an Entity. The World calls the hooks; each call runs inside a catch
// that logs a failure and lets the frame go on.
//
// Life cycle: OnCreate once, at the first activation of its entity (at once when added to an
// active entity); OnEnable / OnDisable as it starts and stops running (enabled and its entity
// active in the hierarchy); OnStart once, at the start of the first tick after it first runs;
// OnUpdate / OnFixedUpdate / OnLateUpdate while running; OnDestroy once when it is destroyed,
// if OnCreate ran. The update and contact hooks here do nothing, and reach only components whose
// type (or a base of it) overrides them, so that components without them cost nothing per frame.
class Component : public Object {
  public:
    Component() = default;
    // Copies settings (the enabled flag and the fields of derived classes), never life-cycle
    // state: a copy is a fresh component.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its entity active in the hierarchy: the hooks of a running component run.
    bool isActiveAndEnabled() const { return running_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }
    // Grows each time the component stops running (disabled, deactivated or destroyed).
    // Routines compare it to notice that their host stopped, even if it runs again since.
    uint64_t stopCount() const { return stopCount_; }

    // A readable type name for logs ("Quorvel::Enemy::Live").
    std::string typeName() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnFixedUpdate(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void OnLateUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) { (void)paused; }
    virtual void OnAppQuit() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTriggerEnter(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision2D& collision) { (void)collision; }

  private:
    friend class Entity;
    friend class World;
    friend class ContactTracker;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // The frame and contact hooks a component's type overrides; the world and the physics call
    // none of the others, which do nothing.
    enum Hook : uint16_t {
        kTriggerEnter = 1 << 0,
        kTriggerStay = 1 << 1,
        kTriggerExit = 1 << 2,
        kCollisionEnter = 1 << 3,
        kCollisionStay = 1 << 4,
        kCollisionExit = 1 << 5,
        kFixedUpdate = 1 << 6,
        kUpdate = 1 << 7,
        kLateUpdate = 1 << 8,
        kAllHooks = 0x1ff,
    };
    template <class T>
    static constexpr uint16_t HooksOf();

    Entity* entity_ = nullptr;
    Cloner cloner_ = nullptr;
    uint16_t hooks_ = kAllHooks;  // set from the type by Entity::AddComponent
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool startQueued_ = false;  // waits in the world's list of components to start
    bool destroying_ = false;
    uint64_t stopCount_ = 0;
};

// Whether T leaves the hook `name` as Component declares it: `&T::name` then names Component's
// own. A type whose hook name is overloaded or hidden counts as overriding it.
#define QUORVEL_INHERITS_HOOK(name, ...)                                               \
    requires {                                                                         \
        requires std::is_same_v<decltype(&T::name), void (Component::*)(__VA_ARGS__)>; \
    }

template <class T>
constexpr uint16_t Component::HooksOf() {
    uint16_t hooks = kAllHooks;
    auto drop = [&](bool inherited, Hook hook) {
        if (inherited) {
            hooks &= static_cast<uint16_t>(~hook);
        }
    };
    drop(QUORVEL_INHERITS_HOOK(OnTriggerEnter, Collider2D&), kTriggerEnter);
    drop(QUORVEL_INHERITS_HOOK(OnTriggerStay, Collider2D&), kTriggerStay);
    drop(QUORVEL_INHERITS_HOOK(OnTriggerExit, Collider2D&), kTriggerExit);
    drop(QUORVEL_INHERITS_HOOK(OnCollisionEnter, const Collision2D&), kCollisionEnter);
    drop(QUORVEL_INHERITS_HOOK(OnCollisionStay, const Collision2D&), kCollisionStay);
    drop(QUORVEL_INHERITS_HOOK(OnCollisionExit, const Collision2D&), kCollisionExit);
    drop(QUORVEL_INHERITS_HOOK(OnFixedUpdate, float), kFixedUpdate);
    drop(QUORVEL_INHERITS_HOOK(OnUpdate, float), kUpdate);
    drop(QUORVEL_INHERITS_HOOK(OnLateUpdate, float), kLateUpdate);
    return hooks;
}

#undef QUORVEL_INHERITS_HOOK

}  // namespace Platform
