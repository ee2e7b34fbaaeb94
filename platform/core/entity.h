#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/reflect/markers.h"

namespace Platform {

class Scene;
class World;

// A scene object: a name, a tag, a layer (0-31), an active flag, a Transform and components in
// attachment order. Created and destroyed through its World.
class Entity : public Object {
  public:
    Entity(World& world, Scene& scene, std::string name);
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Entity* parent() const {
        return transform_.parent() ? &transform_.parent()->entity() : nullptr;
    }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation enables the components in attachment order, then the children's;
    // deactivation disables them.
    void SetActive(bool active);

    // Set by World::DontDestroyOnLoad: the entity is kept when scenes are unloaded.
    bool survivesSceneLoad() const;
    bool destroying() const { return destroying_; }

    // Adds a T; `configure(T&)` runs before OnCreate and OnEnable, so the component takes
    // part with its settings from its first hook on.
    template <class T, class Configure = std::nullptr_t>
    T* AddComponent(Configure&& configure = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T* component = owned.get();
        static_cast<Component*>(component)->hooks_ = Component::HooksOf<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            static_cast<Component*>(component)->cloner_ = &CloneAs<T>;
        }
        Attach(std::move(owned));
        if constexpr (!std::is_same_v<std::decay_t<Configure>, std::nullptr_t>) {
            configure(*component);
        }
        FinishAttach(*component);
        return component;
    }

    // The first component of type T (derived types included), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying()) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying()) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Searches this entity, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform_.children()) {
            if (T* found = child->entity().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Searches this entity, then its ancestors.
    template <class T>
    T* GetComponentInParent() {
        for (Entity* e = this; e; e = e->parent()) {
            if (T* found = e->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    QUORVEL_HIDDEN const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }

    // Called by Transform::SetParent around the change of parent.
    QUORVEL_HIDDEN void ReparentTo(Entity* newParent, const std::function<void()>& change);

  private:
    friend class World;

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& source) {
        return std::make_unique<T>(static_cast<const T&>(source));
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (T* c : GetComponents<T>()) {
            out.push_back(c);
        }
        for (Transform* child : transform_.children()) {
            child->entity().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void FinishAttach(Component& component);
    bool ParentActive() const;

    World* world_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

}  // namespace Platform
