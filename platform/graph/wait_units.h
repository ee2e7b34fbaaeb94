#pragma once

#include "platform/graph/wait_unit.h"

namespace Platform::Graph {

// "WaitSeconds" {"unscaled": false}: waits value input "seconds". Game time by default: it
// stands still at time scale 0 and stops with the machine. Unscaled, it waits real time and
// always completes; the flow then goes on if the machine still exists.
class WaitSecondsUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    bool unscaled_ = false;
};

// "WaitFrames": waits value input "frames" frames (game frames, so it stops with the machine);
// 0 or fewer go on at once.
class WaitFramesUnit final : public WaitUnit {
  public:
    void Define(const UnitSettings& settings) override;

  protected:
    Routine Wait(Flow& flow) override;
};

}  // namespace Platform::Graph
