#pragma once

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/frame_system.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/reflect/markers.h"

namespace Platform {

// Where a tick is; routines use it to decide when a wait resumes.
enum class FramePhase {
    BetweenTicks,
    Start,
    FixedUpdate,
    Input,
    Update,
    LateUpdate,
    Visibility,
    EndOfFrame
};

// The scene graph, the frame driver and the clock. Deterministic: it never reads a wall clock,
// the runner (or a test) feeds it real time through Tick. Main thread only.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code reaches through statics (the last one created, until destroyed).
    static World* Current();
    // The current world; throws std::logic_error naming `user` when there is none.
    static World& RequireCurrent(std::string_view user);
    void MakeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    FramePhase phase() const { return phase_; }

    // One frame, in this order: OnStart of components that began running since the last
    // tick; fixed steps (the accumulator gains realDt x timeScale; per whole fixedDeltaTime:
    // every OnFixedUpdate, then the systems' FixedStep); input; every OnUpdate in creation
    // order, then the systems' Update (routines, waits, delayed calls); every OnLateUpdate;
    // visibility; end of frame (end-of-frame continuations, then deferred destruction).
    // The fixed steps gain at most time().maximumDeltaTime() per tick. A negative or
    // non-finite `realDeltaTime` counts as 0. Throws std::logic_error when called during a
    // tick (from a hook or callback of the frame).
    void Tick(float realDeltaTime);

    // Scenes.
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templateStore() { return *templates_; }
    Scene& CreateScene(std::string name);
    void SetActiveScene(Scene& scene);
    Scene* FindScene(std::string_view name);
    // Destroys every entity of the scene at once and forgets the scene. The persistent scene
    // and the template store cannot be unloaded.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> scenes();

    // Entities.
    // A new active entity under `parent`, or at the root of the active scene.
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    Entity* CreateEntityIn(Scene& scene, std::string name);
    // Deep copy of `original` (components copied with their settings), named with "(Clone)",
    // created depth-first under `parent` or at the root of the active scene.
    Entity* Instantiate(const Entity& original, Entity* parent = nullptr,
                        std::optional<glm::vec3> position = std::nullopt);
    // Called by Instantiate with the original and its copy once the copy's tree exists and
    // before it activates: the serializer installs one that points references inside the
    // copy at the copied objects. Replaces the previous one; an empty function removes it.
    using InstantiateFixup = std::function<void(const Entity& original, Entity& copy)>;
    QUORVEL_HIDDEN void SetInstantiateFixup(InstantiateFixup fixup) {
        instantiateFixup_ = std::move(fixup);
    }
    // Deferred to the end of the frame.
    void Destroy(Entity* entity);
    void Destroy(Component* component);
    void DestroyImmediate(Entity* entity);
    void DestroyImmediate(Component* component);
    // Moves the entity's root to the persistent scene.
    void DontDestroyOnLoad(Entity* entity);
    // A root entity of any scene (template store excluded) by name, or nullptr.
    Entity* Find(std::string_view name);

    // Components of a type (derived included) in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (const Ref<Component>& ref : components_) {
            Component* c = ref.get();
            if (!c || c->destroying() || c->entity().scene().isTemplateStore()) {
                continue;
            }
            if (!includeInactive && !c->isActiveAndEnabled()) {
                continue;
            }
            if (auto* typed = dynamic_cast<T*>(c)) {
                out.push_back(typed);
            }
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Application messages to every running component.
    void SendAppPause(bool paused);
    void SendAppQuit();

    // The system of type T, created on first use (with World& when T takes one).
    template <class T>
    T& GetSystem() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) {
            return static_cast<T&>(*it->second);
        }
        std::unique_ptr<T> system;
        if constexpr (std::is_constructible_v<T, World&>) {
            system = std::make_unique<T>(*this);
        } else {
            system = std::make_unique<T>();
        }
        T& ref = *system;
        systemIndex_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one hook or callback of `component`; a failure is logged with the entity's name,
    // the component's type and the hook, and the frame goes on.
    template <class F>
    void RunHook(Component& component, const char* hook, F&& call) noexcept {
        Ref<Component> alive(&component);  // the hook may destroy its own component
        try {
            call();
        } catch (...) {
            if (alive) {
                ReportHookFailure(component, hook, std::current_exception());
            } else {
                ReportFailure(std::string(hook) + " of a destroyed component",
                              std::current_exception());
            }
        }
    }
    QUORVEL_HIDDEN static void ReportHookFailure(Component& component, const char* hook,
                                                 std::exception_ptr e);
    // Logs a failure that escaped an engine callback not tied to a component.
    QUORVEL_HIDDEN static void ReportFailure(std::string_view where, std::exception_ptr e);
    // The message of an exception, for logs.
    QUORVEL_HIDDEN static std::string Describe(std::exception_ptr e);

  private:
    friend class Entity;
    friend class Component;

    Scene& AddScene(std::string name);
    void RegisterComponent(Component& component);
    void PropagateActive(Entity& entity, bool active);
    void UpdateRunning(Component& component);
    void EnsureCreated(Component& component);
    void RunPendingStarts();
    void RunFixedSteps();
    void ProcessDestroyQueue();
    void CollectSubtree(Entity& root, std::vector<Entity*>& out);
    void DestroyComponentNow(Component& component, bool detach);
    void SetSceneRecursive(Entity& entity, Scene& scene);
    Entity* CloneTree(const Entity& source, Scene& scene, bool isRoot);
    void RemoveRoot(Entity& entity);
    void AddRoot(Entity& entity);
    // Calls `call` on every running, started component; with `hook`, only on those whose type
    // overrides that hook (Component::Hook).
    template <class F>
    void ForEachRunning(F&& call);
    // The same over the components whose type overrides frame hook `index` of kFrameHooks.
    template <class F>
    void ForEachRunningWith(size_t index, F&& call);

    Time time_;
    FramePhase phase_ = FramePhase::BetweenTicks;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* templates_ = nullptr;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::unordered_map<const Entity*, std::unique_ptr<Entity>> entities_;
    std::vector<Ref<Component>> components_;  // creation order; compacted at end of frame
    // The hooks of the frame's phases, and the components whose types override each, in
    // creation order (compacted with components_).
    static constexpr std::array<uint16_t, 3> kFrameHooks = {
        Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
    std::array<std::vector<Ref<Component>>, 3> frameHookComponents_;
    std::vector<Ref<Component>> pendingStart_;  // each component once, while startQueued_
    std::vector<Ref<Component>> startBatch_;    // the starts under way, keeping their buffer
    // One buffer per depth of PropagateActive, for its copy of the children it walks.
    std::deque<std::vector<Ref<Entity>>> childBuffers_;
    size_t activationDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    std::unordered_map<std::type_index, FrameSystem*> systemIndex_;
    InstantiateFixup instantiateFixup_;
    bool tearingDown_ = false;
};

// Deferred destruction of an entity or component through its world.
void Destroy(Entity* entity);
void Destroy(Component* component);

}  // namespace Platform
