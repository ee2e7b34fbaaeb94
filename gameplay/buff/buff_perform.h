#pragma once

#include <string>
#include <vector>

#include "gameplay/stage/avatar_pos.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace Quorvel::Buff {

class BuffTarget;

// The buff visuals (settings asset "buffPerform"): per buff name, a pooled visual hung under
// one anchor of the holder while a buff of that name lasts. "OnHit" and "Frozen" flip the
// holder's sprite (horizontally, vertically) instead when it has one at its Sprite anchor.
class BuffPerform : public Platform::Object {
  public:
    class Arg {
      public:
        // The definition's buffName.
        std::string buffName;
        // The anchor the visual hangs under.
        GamePlay::Func::AvatarPos::ENUM_POS pos = GamePlay::Func::AvatarPos::ENUM_POS::Head;
        // The visual's object template.
        Platform::Ref<Platform::Entity> template_;
    };

    std::vector<Arg> args;

    // The asset "buffPerform" of the settings lookup, or nothing.
    static BuffPerform* ins();

    // Registers the visual actions of every listed buff on `buffTarget` (the first entry of a
    // name wins), then the two sprite flips. Without an AvatarPos on the target, logs
    // "Buff表现 AvatarPos 不存在" with the object's name and registers nothing.
    void Process(BuffTarget* buffTarget);
    // Sets the target's start action for `buffName` to one that takes a visual of `tmpl` from
    // its pool and hangs it at local zero under `content`, and its end action to one that
    // returns that visual; replaces an earlier pair for the name. A missing template logs
    // "表现预制体不存在" with the buff name at each start.
    static void AddPerformAction(BuffTarget* buffTarget, const std::string& buffName,
                                 Platform::Entity* tmpl, Platform::Transform* content);
};

}  // namespace Quorvel::Buff
