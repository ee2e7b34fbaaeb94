/*
 * Gives a scene object its own graph variables, through a component that Of adds on demand and
 * OnCreate fills from the declarations.
 */
#include "platform/graph/object_variables.h"

#include <stdexcept>

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Platform::Graph {

Variables& ObjectVariables::Of(Entity* entity) {
    if (!entity) {
        throw std::invalid_argument("object variables of a missing object");
    }
    auto* own = entity->GetComponent<ObjectVariables>();
    if (!own) {
        own = entity->AddComponent<ObjectVariables>();
    }
    return own->variables_;
}

void ObjectVariables::OnCreate() {
    for (const VariableDeclaration& declaration : declarations) {
        try {
            // Declared one by one, so that an exception costs only its own declaration and the
            // later ones are still tried.
            variables_.DeclareAll({declaration});
        } catch (const std::exception& error) {
            Log::ErrorF("object variables of '{}': {}", entity().name(), error.what());
        }
    }
}

}  // namespace Platform::Graph
