#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/graph/variables.h"

namespace Platform {
class World;
}  // namespace Platform

namespace Platform::Graph {

// The graph variables of the scene that holds this component: a scene declares its variables
// by carrying one (`declarations` come from the scene document and are declared when it is
// created). The first created in a scene serves it.
class SceneVariables : public Component {
  public:
    std::vector<VariableDeclaration> declarations;

    Variables& variables() { return variables_; }

    // The variables of the world's active scene: its first running SceneVariables, or nullptr
    // when it declares none.
    static SceneVariables* Active(World& world);

    void OnCreate() override;

  private:
    Variables variables_;
};

}  // namespace Platform::Graph
