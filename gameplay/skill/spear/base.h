#pragma once

#include "gameplay/skill/ibullet.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::SkillImpl {

// The base of skills written as components rather than graphs: the bullet they drive.
class Base : public Platform::Component {
  public:
    // The skill's bullet (settings): a graph bullet, or any bullet kind.
    Platform::Ref<Skill::IBullet> bullet;
};

}  // namespace Quorvel::SkillImpl
