#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Skill::Func::Bullet {

// Lists itself in Env.towers while enabled, for the tower search.
class TowerTag : public Platform::Component {
  public:
    // Where balls hit the tower; read by the script layer.
    Platform::Ref<Platform::Entity> ballColPoint;
    Platform::Ref<Env> env;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
