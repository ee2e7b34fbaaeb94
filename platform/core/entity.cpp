/*
 * Keeps an entity's active state, components and root status in step with its World. The state in
 * effect, activeInHierarchy_, follows from activeSelf_, the parent and destroying_; SetActive and
 * ReparentTo work it out anew and pass only a difference to World::PropagateActive.
 */
#include "platform/core/entity.h"

#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace Platform {

Entity::Entity(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), transform_(*this) {
    setName(std::move(name));
}

Entity::~Entity() {
    // Refs to this entity and its components read as missing from here on.
    ReleaseSlot();
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    bool shouldBeActive = active && ParentActive() && !destroying_;
    if (shouldBeActive != activeInHierarchy_) {
        world_->PropagateActive(*this, shouldBeActive);
    }
}

bool Entity::survivesSceneLoad() const {
    return scene_->isPersistent();
}

bool Entity::ParentActive() const {
    if (const Entity* p = parent()) {
        return p->activeInHierarchy_;
    }
    // A root has no parent to ask, so it counts as active unless its scene is the template store.
    return !scene_->isTemplateStore();
}

void Entity::Attach(std::unique_ptr<Component> component) {
    component->entity_ = this;
    components_.push_back(std::move(component));
}

// Runs after Attach and AddComponent's configure step; on an inactive entity the component is only
// registered.
void Entity::FinishAttach(Component& component) {
    world_->RegisterComponent(component);
    if (activeInHierarchy_) {
        world_->EnsureCreated(component);
        world_->UpdateRunning(component);
    }
}

void Entity::ReparentTo(Entity* newParent, const std::function<void()>& change) {
    // Read before change() runs, since parent() follows the transform that change() alters.
    bool wasRoot = parent() == nullptr;
    if (wasRoot) {
        world_->RemoveRoot(*this);
    }
    change();
    if (newParent) {
        if (&newParent->scene() != scene_) {
            world_->SetSceneRecursive(*this, newParent->scene());
        }
    } else {
        world_->AddRoot(*this);
    }
    bool shouldBeActive = activeSelf_ && ParentActive() && !destroying_;
    if (shouldBeActive != activeInHierarchy_) {
        world_->PropagateActive(*this, shouldBeActive);
    }
}

}  // namespace Platform
