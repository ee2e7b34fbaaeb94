#pragma once

#include "platform/graph/unit.h"
#include "platform/tasks/routine.h"

namespace Platform::Graph {

// The base of units that wait: control input "enter" and control output "exit". Entering runs
// Wait as a routine on the flow's machine and suspends the flow; when the routine returns the
// flow goes on from "exit". Like every routine it stops when the machine stops running, and the
// flow is then abandoned; a routine that fails fails the unit.
class WaitUnit : public Unit {
  public:
    static constexpr int kExit = 0;

    // Declares "enter" and "exit"; derived units call it first, then add their inputs.
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) final;

  protected:
    // The wait itself; value inputs are pulled here, before the routine starts.
    virtual Routine Wait(Flow& flow) = 0;
};

}  // namespace Platform::Graph
