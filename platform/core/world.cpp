/*
 * Keeps the scene graph and carries out creation, cloning, activation and destruction of entities
 * and their components. A new tree is first owned and linked, then PropagateActive walks it,
 * running OnCreate and OnEnable and queueing the later start. Destruction goes the other way:
 * deactivate, mark, run OnDestroy, tell the systems, unlink, free. Deferred requests wait in a
 * queue that ends in the same immediate path. Hooks run in the middle of these walks and may call
 * back into the world, so flags are set before a hook runs and liveness is checked again after it.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/finite.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

World* gCurrent = nullptr;

}  // namespace

// The two special scenes get handles 1 and 2 and "Main" gets 3. Scenes are held by unique_ptr, so
// these raw pointers stay valid when scenes_ grows.
World::World() {
    persistent_ = &AddScene("DontDestroyOnLoad");
    persistent_->persistent_ = true;
    templates_ = &AddScene("Templates");
    templates_->templateStore_ = true;
    activeScene_ = &AddScene("Main");
    gCurrent = this;
}

World::~World() {
    tearingDown_ = true;
    for (auto& scene : scenes_) {
        // DestroyImmediate removes each root from roots_, so the loop walks a copy, newest root
        // first.
        auto roots = scene->roots_;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            DestroyImmediate(*it);
        }
    }
    // Systems go after the entities, since destroying a component notifies them. Popping from the
    // back destroys the newest first, an order that clearing the vector would not guarantee.
    while (!systems_.empty()) {
        systems_.pop_back();
    }
    // A world created later may have become current; it must stay so.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

World* World::Current() {
    return gCurrent;
}

World& World::RequireCurrent(std::string_view user) {
    if (!gCurrent) {
        throw std::logic_error(std::string(user) + " needs a running world");
    }
    return *gCurrent;
}

void World::MakeCurrent() {
    gCurrent = this;
}

Scene& World::AddScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->handle_ = nextSceneHandle_++;
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

Scene& World::CreateScene(std::string name) {
    return AddScene(std::move(name));
}

void World::SetActiveScene(Scene& scene) {
    // Ignoring the template store keeps CreateEntity without a parent from placing roots there.
    if (!scene.templateStore_) {
        activeScene_ = &scene;
    }
}

Scene* World::FindScene(std::string_view name) {
    for (auto& scene : scenes_) {
        if (scene->name_ == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> World::scenes() {
    std::vector<Scene*> out;
    for (auto& scene : scenes_) {
        out.push_back(scene.get());
    }
    return out;
}

void World::UnloadScene(Scene& scene) {
    if (scene.persistent_ || scene.templateStore_) {
        return;
    }
    auto roots = scene.roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        DestroyImmediate(*it);
    }
    // The scene stays active while its entities' hooks run; only then is a successor chosen, the
    // first ordinary scene in creation order. If "Main" was the only one, none is found and a
    // fresh "Main" is added below.
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& other : scenes_) {
            if (other.get() != &scene && !other->persistent_ && !other->templateStore_) {
                activeScene_ = other.get();
                break;
            }
        }
    }
    // This frees the scene, so the reference must not be used past this line.
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!activeScene_) {
        activeScene_ = &AddScene("Main");
    }
}

Entity* World::CreateEntityIn(Scene& scene, std::string name) {
    auto owned = std::make_unique<Entity>(*this, scene, std::move(name));
    Entity* entity = owned.get();
    entities_[entity] = std::move(owned);
    scene.roots_.push_back(entity);
    // Activation comes last, when the entity is already owned by the world and listed in its
    // scene.
    if (entity->ParentActive()) {
        PropagateActive(*entity, true);
    }
    return entity;
}

Entity* World::CreateEntity(std::string name, Entity* parent) {
    // A child takes its parent's scene, even when another scene is active.
    Scene& scene = parent ? parent->scene() : *activeScene_;
    auto owned = std::make_unique<Entity>(*this, scene, std::move(name));
    Entity* entity = owned.get();
    entities_[entity] = std::move(owned);
    if (parent) {
        entity->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&entity->transform_);
    } else {
        scene.roots_.push_back(entity);
    }
    if (entity->ParentActive()) {
        PropagateActive(*entity, true);
    }
    return entity;
}

// Copies one entity and recurses into its children without activating anything; Instantiate links
// the root and activates the finished tree. Only the root is renamed: "Lamp" with a child "Bulb"
// becomes "Lamp(Clone)" with "Bulb".
Entity* World::CloneTree(const Entity& source, Scene& scene, bool isRoot) {
    auto owned =
        std::make_unique<Entity>(*this, scene, isRoot ? source.name() + "(Clone)" : source.name());
    Entity* copy = owned.get();
    entities_[copy] = std::move(owned);
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition_ = source.transform_.localPosition_;
    copy->transform_.localEuler_ = source.transform_.localEuler_;
    copy->transform_.localScale_ = source.transform_.localScale_;
    for (const auto& component : source.components_) {
        if (component->destroying_) {
            continue;
        }
        // A component without a cloner is logged and left out; the rest of the tree is still
        // copied.
        if (!component->cloner_) {
            Log::ErrorF("Instantiate: component {} of '{}' cannot be copied", component->typeName(),
                        source.name());
            continue;
        }
        std::unique_ptr<Component> clone = component->cloner_(*component);
        Component& ref = *clone;
        copy->Attach(std::move(clone));
        // Registering before descending into the children puts a parent's components ahead of its
        // children's in creation order.
        RegisterComponent(ref);
    }
    for (const Transform* child : source.transform_.children_) {
        Entity* childCopy = CloneTree(child->entity(), scene, false);
        childCopy->transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(&childCopy->transform_);
    }
    return copy;
}

Entity* World::Instantiate(const Entity& original, Entity* parent,
                           std::optional<glm::vec3> position) {
    // Checked before cloning, so a rejected position leaves no copy to clean up.
    if (position) {
        RequireFinite(*position, "World.Instantiate", "position");
    }
    Scene& scene = parent ? parent->scene() : *activeScene_;
    Entity* copy = CloneTree(original, scene, true);
    if (parent) {
        copy->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&copy->transform_);
    } else {
        scene.roots_.push_back(copy);
    }
    if (position) {
        try {
            copy->transform_.setPosition(*position);
        } catch (const NonFiniteError&) {
            DestroyImmediate(copy);  // a parent that cannot hold the position: no copy
            throw;
        }
    }
    // Runs ahead of activation so that OnCreate and OnEnable find references already pointing into
    // the copy.
    if (instantiateFixup_) {
        instantiateFixup_(original, *copy);
    }
    if (copy->activeSelf_ && copy->ParentActive()) {
        PropagateActive(*copy, true);
    }
    return copy;
}

// Adds the component to the general list and to one list per frame hook its type overrides: with
// OnUpdate and OnLateUpdate it enters lists 1 and 2, not 0. The entries are Refs, so a destroyed
// component reads as null until the lists are compacted.
void World::RegisterComponent(Component& component) {
    components_.emplace_back(&component);
    for (size_t i = 0; i < kFrameHooks.size(); ++i) {
        if (component.hooks_ & kFrameHooks[i]) {
            frameHookComponents_[i].emplace_back(&component);
        }
    }
}

void World::EnsureCreated(Component& component) {
    if (component.created_ || component.destroying_) {
        return;
    }
    // Set before the hook, so activation re-entered from OnCreate does not run it a second time.
    component.created_ = true;
    RunHook(component, "OnCreate", [&] { component.OnCreate(); });
}

// Compares the state the component should have with running_ and acts only on a change, so
// repeated calls run no extra hooks. The flag flips before the hook, which lets a nested call see
// the new state.
void World::UpdateRunning(Component& component) {
    Entity& entity = *component.entity_;
    bool shouldRun = component.enabled_ && entity.activeInHierarchy_ && !component.destroying_ &&
                     component.created_;
    if (shouldRun && !component.running_) {
        component.running_ = true;
        // Start is queued once: disabling and enabling again before it has run adds no second
        // entry.
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            pendingStart_.emplace_back(&component);
        }
        RunHook(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!shouldRun && component.running_) {
        component.running_ = false;
        ++component.stopCount_;
        RunHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

// Sets the entity's state, updates its components, then recurses into children whose state
// differs. Each hook may destroy the entity or toggle it again; in the second case the nested call
// has already done the work, so this one stops.
void World::PropagateActive(Entity& entity, bool active) {
    Ref<Entity> alive(&entity);
    entity.activeInHierarchy_ = active;
    // Indexed with the size read each time, because a hook may add or remove components and
    // invalidate iterators.
    for (size_t i = 0; i < entity.components_.size(); ++i) {
        Ref<Component> component(entity.components_[i].get());
        if (active) {
            EnsureCreated(*component);
        }
        if (!alive || entity.activeInHierarchy_ != active) {
            return;  // a hook destroyed the entity or changed its activation again
        }
        if (component) {
            UpdateRunning(*component);
        }
        if (!alive || entity.activeInHierarchy_ != active) {
            return;
        }
    }
    if (entity.transform_.children_.empty()) {
        return;
    }
    // The children as they are now, in a buffer of this depth: hooks may reparent or destroy
    // any of them.
    if (childBuffers_.size() <= activationDepth_) {
        childBuffers_.emplace_back();
    }
    // A nested call may append another buffer; a deque keeps this reference valid when that
    // happens, where a vector would not.
    std::vector<Ref<Entity>>& children = childBuffers_[activationDepth_];
    children.clear();
    for (Transform* child : entity.transform_.children_) {
        children.emplace_back(&child->entity());
    }
    ++activationDepth_;
    // Restores the depth on every exit, including the early return inside the loop.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{activationDepth_};
    for (const Ref<Entity>& child : children) {
        if (!child) {
            continue;
        }
        Entity& childEntity = *child.get();
        // A child with activeSelf_ false stays inactive under an activated parent: both sides of
        // the comparison are false, so its subtree is skipped.
        bool childActive = active && childEntity.activeSelf_ && !childEntity.destroying_;
        if (childEntity.activeInHierarchy_ != childActive) {
            PropagateActive(childEntity, childActive);
        }
        if (!alive) {
            return;
        }
    }
}

// Only queues a Ref. Queueing the same entity twice is harmless, as the second entry reads null
// once the first is processed.
void World::Destroy(Entity* entity) {
    if (entity) {
        destroyQueue_.emplace_back(entity);
    }
}

void World::Destroy(Component* component) {
    if (component) {
        destroyQueue_.emplace_back(component);
    }
}

// Lists parents before their descendants. DestroyImmediate uses this order for OnDestroy and the
// reverse for freeing.
void World::CollectSubtree(Entity& root, std::vector<Entity*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform_.children_) {
        CollectSubtree(child->entity(), out);
    }
}

// Works in passes over the whole subtree, so every entity and component in it still exists while
// OnDestroy hooks and system notifications run.
void World::DestroyImmediate(Entity* entity) {
    if (!entity || entity->destroying_) {
        return;
    }
    Ref<Entity> alive(entity);
    if (entity->activeInHierarchy_) {
        PropagateActive(*entity, false);
    }
    // An OnDisable hook may have destroyed this entity already, so both conditions are tested
    // again.
    if (!alive || entity->destroying_) {
        return;
    }
    std::vector<Entity*> subtree;
    CollectSubtree(*entity, subtree);
    // The entire subtree is marked before any OnDestroy, so a hook that destroys one of its
    // members returns at once and the raw pointers collected above stay valid.
    for (Entity* e : subtree) {
        e->destroying_ = true;
    }
    for (Entity* e : subtree) {
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            c.destroying_ = true;
            // Deactivation normally stopped the component already; one still running is stopped
            // here without OnDisable.
            if (c.running_) {
                c.running_ = false;
                ++c.stopCount_;
            }
            // OnDestroy is paired with OnCreate: a component that was never activated gets
            // neither.
            if (c.created_) {
                RunHook(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        }
    }
    for (Entity* e : subtree) {
        for (auto& c : e->components_) {
            for (auto& system : systems_) {
                system->ComponentDestroyed(*c);
            }
        }
    }
    if (entity->parent()) {
        entity->transform_.DetachFromParent();
    } else {
        RemoveRoot(*entity);
    }
    // Descendants are freed before their ancestors, and components before the entity they belong
    // to. Erasing the map entry deletes the entity.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Entity* e = *it;
        e->transform_.children_.clear();
        e->components_.clear();
        entities_.erase(e);
    }
}

// Marks the component first, so DestroyImmediate called from its own hooks does nothing. Without
// detach it stays in its entity's list and the caller is left to remove it.
void World::DestroyComponentNow(Component& component, bool detach) {
    component.destroying_ = true;
    if (component.running_) {
        component.running_ = false;
        ++component.stopCount_;
        RunHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.created_) {
        RunHook(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    for (auto& system : systems_) {
        system->ComponentDestroyed(component);
    }
    if (detach) {
        auto& list = component.entity_->components_;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& owned) { return owned.get() == &component; });
        if (it != list.end()) {
            // Moved out before the erase, so the component's destructor runs when the list is
            // already consistent.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->destroying_) {
        return;
    }
    DestroyComponentNow(*component, true);
}

// Takes the queue in batches, since hooks may queue more while one is processed; the loop repeats
// until nothing is left. A component freed along with its entity earlier in the batch reads null,
// fails both casts and is skipped.
void World::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& ref : queue) {
            Object* object = ref.get();
            if (auto* entity = dynamic_cast<Entity*>(object)) {
                DestroyImmediate(entity);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                DestroyImmediate(component);
            }
        }
    }
}

void World::RemoveRoot(Entity& entity) {
    auto& roots = entity.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &entity), roots.end());
}

void World::AddRoot(Entity& entity) {
    entity.scene_->roots_.push_back(&entity);
}

void World::SetSceneRecursive(Entity& entity, Scene& scene) {
    entity.scene_ = &scene;
    for (Transform* child : entity.transform_.children_) {
        SetSceneRecursive(child->entity(), scene);
    }
}

void World::DontDestroyOnLoad(Entity* entity) {
    if (!entity) {
        return;
    }
    Entity* root = entity;
    while (root->parent()) {
        root = root->parent();
    }
    if (root->scene_ == persistent_ || root->scene_->templateStore_) {
        return;
    }
    // RemoveRoot finds the list through the entity's scene_, so it must run before the scene
    // changes, and AddRoot after it.
    RemoveRoot(*root);
    SetSceneRecursive(*root, *persistent_);
    AddRoot(*root);
}

// Looks at roots only, in scene creation order, so of two with the same name the one in the
// persistent scene wins. Inactive roots match too.
Entity* World::Find(std::string_view name) {
    for (auto& scene : scenes_) {
        if (scene->templateStore_) {
            continue;
        }
        for (Entity* root : scene->roots_) {
            if (root->name() == name && !root->destroying_) {
                return root;
            }
        }
    }
    return nullptr;
}

// Rethrowing is the way to reach the exception's type; anything not derived from std::exception
// becomes a fixed text, as does a null pointer.
std::string World::Describe(std::exception_ptr e) {
    try {
        if (e) {
            std::rethrow_exception(e);
        }
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
    return "no exception";
}

void World::ReportHookFailure(Component& component, const char* hook, std::exception_ptr e) {
    std::string entityName = component.entity_ ? component.entity_->name() : std::string("?");
    Log::ErrorF("Exception in {} of '{}' ({}): {}", hook, entityName, component.typeName(),
                Describe(e));
}

void World::ReportFailure(std::string_view where, std::exception_ptr e) {
    Log::ErrorF("Exception in {}: {}", where, Describe(e));
}

// Uses the entity's own world rather than the current one, so it works when several worlds exist.
void Destroy(Entity* entity) {
    if (entity) {
        entity->world().Destroy(entity);
    }
}

void Destroy(Component* component) {
    if (component) {
        component->world().Destroy(component);
    }
}

}  // namespace Platform
