#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/graph/variables.h"

namespace Platform {
class Entity;
}

namespace Platform::Graph {

// The graph variables of one scene object. `declarations` (from documents) are declared when
// the component is created; code and graphs then read and write `variables()`.
class ObjectVariables : public Component {
  public:
    std::vector<VariableDeclaration> declarations;

    Variables& variables() { return variables_; }

    // The object variables of `entity`, added to it on first use. Throws std::invalid_argument
    // for a missing entity.
    static Variables& Of(Entity* entity);

    // Declares `declarations`; a bad one is logged with the object's name and skipped.
    void OnCreate() override;

  private:
    Variables variables_;
};

}  // namespace Platform::Graph
