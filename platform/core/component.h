#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
// if OnCreate ran.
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
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    Entity* entity_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool destroying_ = false;
    uint64_t stopCount_ = 0;
};

}  // namespace Platform
