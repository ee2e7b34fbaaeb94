/*
 * Adds script components to entities and finds them by testing their script objects. Each lookup
 * turns the engine's pointers into handles before any script runs, then Visit initialises and
 * tests the components one at a time. First and All differ in when that walk stops and in how they
 * report finding nothing. A lookup is therefore not a passive query: it can create script objects
 * and run JsAwake.
 */
#include "script_host/components/js_behaviour_extensions.h"

#include "script_host/components/js_behaviour.h"

namespace {

using Predicate = Platform::Function<bool(Platform::Value)>;

// Held as handles: the scripts that Init and the predicate run may destroy components.
std::vector<Platform::Ref<JsBehaviour>> Handles(const std::vector<JsBehaviour*>& components) {
    return {components.begin(), components.end()};
}

// Visits `components` from the last to the first; with `all` collects every passing script
// object, otherwise stops at the first.
std::vector<Platform::Value> Visit(const std::vector<Platform::Ref<JsBehaviour>>& components,
                                   const Predicate& predicate, bool all) {
    std::vector<Platform::Value> passing;
    // With components A, B and C the order is C, B, A, so when A and C both pass, a single lookup
    // returns C.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        JsBehaviour* behaviour = it->get();
        // Destroyed by a script that ran earlier in this walk.
        if (!behaviour) {
            continue;
        }
        // Initialised only when its turn comes, so a search that stops early leaves the remaining
        // components untouched. The result may be nothing, and the predicate is asked about that
        // as well.
        Platform::Value object = ScriptHost::detail::InitializedObject(*behaviour);
        if (predicate(object)) {
            passing.push_back(std::move(object));
            if (!all) {
                break;
            }
        }
    }
    return passing;
}

Platform::Value First(const std::vector<Platform::Ref<JsBehaviour>>& components,
                      const Predicate& predicate) {
    std::vector<Platform::Value> found = Visit(components, predicate, false);
    return found.empty() ? Platform::Value() : found.front();
}

std::optional<std::vector<Platform::Value>> All(
    const std::vector<Platform::Ref<JsBehaviour>>& components, const Predicate& predicate) {
    // Having no components gives nullopt, while having some of which none passes gives an empty
    // vector. The handles were counted before the walk, so components destroyed during it do not
    // turn the result into nullopt.
    if (components.empty()) {
        return std::nullopt;
    }
    return Visit(components, predicate, true);
}

}  // namespace

Platform::Value AddJsComponent(Platform::Entity& entity, std::string name) {
    Platform::Ref<JsBehaviour> behaviour = entity.AddComponent<JsBehaviour>();
    if (!behaviour) {
        return {};
    }
    // Init can run scripts that destroy the new component, hence the second check of the handle
    // before its object is read. A std::logic_error from Init passes on to the caller.
    behaviour->Init(name);
    return behaviour ? behaviour->JsObject : Platform::Value();
}

Platform::Value GetJsComponent(Platform::Entity& entity, Predicate predicate) {
    return First(Handles(entity.GetComponents<JsBehaviour>()), predicate);
}

Platform::Value GetJsComponentInChildren(Platform::Entity& entity, Predicate predicate,
                                         bool includeInactive) {
    return First(Handles(entity.GetComponentsInChildren<JsBehaviour>(includeInactive)), predicate);
}

std::optional<std::vector<Platform::Value>> GetJsComponents(Platform::Entity& entity,
                                                            Predicate predicate) {
    return All(Handles(entity.GetComponents<JsBehaviour>()), predicate);
}

std::optional<std::vector<Platform::Value>> GetJsComponentsInChildren(Platform::Entity& entity,
                                                                      Predicate predicate,
                                                                      bool includeInactive) {
    return All(Handles(entity.GetComponentsInChildren<JsBehaviour>(includeInactive)), predicate);
}
