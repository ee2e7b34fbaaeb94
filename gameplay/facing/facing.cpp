/*
 * Gives an object's scale the sign that matches the hero: one component compares positions at
 * every update, the other reads the hub's facing each time it is enabled. Both apply the sign to
 * an absolute value, so the size is kept and repeated writes do not flip it back. Both throw
 * std::logic_error when no hub exists.
 */
#include "gameplay/facing/facing.h"

#include <cmath>
#include <stdexcept>

#include "gameplay/hub/env.h"

namespace Quorvel::Func {
namespace {

Env& RequireEnv(const char* who) {
    Env* env = Env::ins();
    if (!env) {
        throw std::logic_error(std::string(who) + ": no battle hub (Quorvel::Env) exists");
    }
    return *env;
}

}  // namespace

void FacingToPlayer::OnCreate() {
    player = RequireEnv("FacingToPlayer").player;
    localScale = transform().localScale();
    using Common::Func::ENUM_ASIX;
    // A script may keep a copy of an action: once the component is destroyed it does nothing.
    const Platform::Ref<FacingToPlayer> self(this);
    for (int axis = 0; axis < 3; ++axis) {
        asixFuncs[static_cast<ENUM_ASIX>(axis)] =
            Common::Func::EnumFuncs<ENUM_ASIX>::Action([self, axis] {
                if (FacingToPlayer* facing = self.get()) {
                    facing->Face(axis);
                }
            });
    }
}

void FacingToPlayer::OnUpdate(float) {
    // Face changes only the stored scale, so it must run before the write below.
    asixFuncs.Invoke();
    transform().setLocalScale(localScale);
}

void FacingToPlayer::Face(int axis) {
    if (!player) {
        return;
    }
    // Hero at x 5, object at x 2, x scale -3: sign is 1 and the result 3, or -3 with `reverse`.
    // Equal coordinates give -1.
    sign = player->transform().position()[axis] > transform().position()[axis] ? 1 : -1;
    float magnitude = std::fabs(localScale[axis]) * static_cast<float>(sign);
    localScale[axis] = reverse ? -magnitude : magnitude;
}

void SyncWithCharacterFacing::OnEnable() {
    Env& hub = RequireEnv("SyncWithCharacterFacing");
    env = Platform::Ref<Env>(&hub);
    scale = transform().localScale();
    scale.x = std::fabs(scale.x) * static_cast<float>(hub.characterFacing);
    transform().setLocalScale(scale);
}

}  // namespace Quorvel::Func
