/*
 * Looks up an anchor object by key and hands out its transform.
 */
#include "gameplay/stage/avatar_pos.h"

namespace GamePlay::Func {

Platform::Transform* AvatarPos::Get(ENUM_POS key) const {
    Platform::Entity* anchor = pos.GetValue(key).get();
    return anchor ? &anchor->transform() : nullptr;
}

}  // namespace GamePlay::Func
