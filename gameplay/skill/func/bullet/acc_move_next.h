#pragma once

#include <cstdint>

#include "common/func/enum_funcs.h"
#include "common/func/loop_count.h"
#include "gameplay/move/acc_move.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Skill::Func::Bullet {

// Retargets the accelerating mover on its object each time it reaches its target (and once
// when enabled), by the mode selected in `funcs.sub`: a random on-screen enemy (the hero when
// there is none), the hero, or the next of the points around the hero.
class AccMoveNext : public Platform::Component {
  public:
    enum class Mode : int32_t { Random = 0, Player = 1, Around = 2 };

    // The selected mode (settings) and its three actions, registered when made.
    Common::Func::EnumFuncs<Mode> funcs;
    Platform::Ref<GamePlay::Func::AccMove> accMove;
    // The hero's object.
    Platform::Ref<Platform::Entity> player;
    // The index of the last around point aimed at.
    Common::Func::LoopCount aroundIndex{0};
    Platform::Ref<Env> env;

    // Runs the selected mode's action.
    void Next();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Sets the mover's drag and arrival range; the mover, or nothing.
    GamePlay::Func::AccMove* Steer(float drag, float checkRange);
    void NextRandom();
    void NextPlayer();
    void NextAround();

    Platform::Function<void()> next_;
};

}  // namespace Quorvel::Skill::Func::Bullet
