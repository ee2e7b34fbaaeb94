#pragma once

#include "platform/graph/wait_unit.h"
#include "platform/reflect/markers.h"

namespace Common::GraphFunc {

// The custom graph unit "WaitCoroutine": on "enter" it starts the routine given on value input
// "coroutine" on the flow's machine, waits until it has finished, then goes on from "exit".
// The routine stops, and the flow with it, when the machine stops running.
class QUORVEL_HIDDEN WaitCoroutine final : public Platform::Graph::WaitUnit {
  public:
    void Define(const Platform::Graph::UnitSettings& settings) override;

  protected:
    Platform::Routine Wait(Platform::Graph::Flow& flow) override;

  private:
    int coroutine_ = 0;
};

// Adds the game's custom units to the graph runtime; safe to call more than once.
QUORVEL_HIDDEN void RegisterGraphUnits();

}  // namespace Common::GraphFunc
