/*
 * Holds a scene's graph variables in a component and finds the one belonging to the active scene.
 */
#include "platform/graph/scene_variables.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform::Graph {

SceneVariables* SceneVariables::Active(World& world) {
    for (SceneVariables* candidate : world.FindObjectsOfType<SceneVariables>()) {
        // The search covers the whole world, so components of other loaded scenes have to be
        // passed over.
        if (&candidate->entity().scene() == &world.activeScene()) {
            return candidate;
        }
    }
    return nullptr;
}

void SceneVariables::OnCreate() {
    for (const VariableDeclaration& declaration : declarations) {
        try {
            variables_.DeclareAll({declaration});
        } catch (const std::exception& error) {
            Log::ErrorF("scene variables of '{}': {}", entity().scene().name(), error.what());
        }
    }
}

}  // namespace Platform::Graph
