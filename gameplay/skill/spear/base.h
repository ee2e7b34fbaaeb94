#pragma once

#include "gameplay/skill/graph/general.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::SkillImpl {

// The base of skills written as components rather than graphs: the bullet they drive and the
// facade they act on the battle through.
class Base : public Platform::Component {
  public:
    // The skill's bullet (settings): a graph bullet, or any bullet kind.
    Platform::Ref<Skill::IBullet> bullet;
    // The facade (settings). A spear given none uses the General on its own object, adding one
    // when there is none.
    Platform::Ref<SkillGraph::Func::General> general;
};

}  // namespace Quorvel::SkillImpl
