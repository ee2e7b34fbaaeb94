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
    asixFuncs[ENUM_ASIX::X] = Common::Func::EnumFuncs<ENUM_ASIX>::Action([this] { Face(0); });
    asixFuncs[ENUM_ASIX::Y] = Common::Func::EnumFuncs<ENUM_ASIX>::Action([this] { Face(1); });
    asixFuncs[ENUM_ASIX::Z] = Common::Func::EnumFuncs<ENUM_ASIX>::Action([this] { Face(2); });
}

void FacingToPlayer::OnUpdate(float) {
    asixFuncs.Invoke();
    transform().setLocalScale(localScale);
}

void FacingToPlayer::Face(int axis) {
    if (!player) {
        return;
    }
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
