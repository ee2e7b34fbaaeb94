#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Enemy {
class Live;
}

namespace Quorvel::SkillGraph::Func {

// Lightning lines from `headPos` to enemies: each line is a pooled copy of `lineTemplate`
// (which carries a Common::Func::LineBox2D and returns itself to its pool).
class ElecLine : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> lineTemplate;
    Platform::Ref<Platform::Entity> headPos;
    // The hub's objLayer, taken when created.
    Platform::Ref<Platform::Entity> objLayer;

    // A line from headPos to the enemy's body anchor, and the enemy kept by the lost check
    // for two more checks; nothing for a missing, dead or dying enemy.
    void DrawLine(Enemy::Live* enemy);

    void OnCreate() override;
};

}  // namespace Quorvel::SkillGraph::Func
