/*
 * Executes a flow through a graph by following the Step that each unit returns. Run moves from
 * unit to unit, keeps the callers to resume in frames_, and stops when the flow ends, fails or
 * waits. A wait passes a shared pointer to the flow into a coroutine, which later comes back
 * through ContinueAfterWait or Fail. Values stay in the slots until Reset, which prepares the
 * object for another run.
 */
#include "platform/graph/flow.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graph/graph_machine.h"
#include "platform/tasks/scheduler.h"

namespace Platform::Graph {

namespace {

// Waits for a routine started on the machine, then resumes the flow that waits on it.
Routine ResumeWhenDone(RoutineHandle handle, std::shared_ptr<Flow> flow, int unit, int output) {
    // The flow is continued outside the try block, so only an error of the awaited routine is
    // recorded as the waiting unit's failure.
    std::exception_ptr failure;
    try {
        co_await handle.task();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        flow->Fail(unit, failure);
    } else {
        flow->ContinueAfterWait(unit, output);
    }
}

// Resumes a flow once a real-time delay ends, if its machine still exists.
Task<void> ResumeAfter(Task<void> delay, std::shared_ptr<Flow> flow, int unit, int output) {
    co_await delay;
    // The shared pointer keeps the flow alive during the delay but not its machine, so the machine
    // is checked again here.
    if (flow->machine()) {
        flow->ContinueAfterWait(unit, output);
    }
}

}  // namespace

Flow::Flow(GraphMachine& machine, std::shared_ptr<const GraphDefinition> graph)
    : machine_(&machine),
      variables_(&machine.variables()),
      graph_(std::move(graph)),
      slots_(static_cast<size_t>(graph_->slotCount)),
      isStored_(static_cast<size_t>(graph_->slotCount), 0) {
    storedSlots_.reserve(8);
}

void Flow::Reset() {
    // Only slots that were written are cleared, so the cost follows what the last run stored and
    // not the size of the graph.
    for (int slot : storedSlots_) {
        slots_[static_cast<size_t>(slot)].Clear();
        isStored_[static_cast<size_t>(slot)] = 0;
    }
    storedSlots_.clear();
    frames_.clear();
    loops_.clear();
    steps_ = 0;
    waiting_ = false;
    ended_ = false;
}

void Flow::Start(int unit, int output) {
    Run(graph_->units[static_cast<size_t>(unit)].get(), Step::Go(output));
}

void Flow::ContinueAfterWait(int unit, int output) {
    // A resume that arrives after the flow has ended, or when it is not waiting, is dropped.
    if (ended_ || !waiting_) {
        return;
    }
    // Cleared before Run, because a unit reached there may start a new wait and set it again.
    waiting_ = false;
    Run(graph_->units[static_cast<size_t>(unit)].get(), Step::Go(output));
}

void Flow::Run(Unit* unit, Step step) {
    // The count restarts with every Run, so the limit applies to the units entered between two
    // waits.
    steps_ = 0;
    try {
        while (true) {
            switch (step.kind) {
                case Step::Kind::Call:
                    // The caller is pushed before its output is followed. If that output is
                    // unconnected, the step becomes End, which pops the frame and resumes the
                    // caller at once.
                    frames_.push_back({unit, step.state});
                    [[fallthrough]];
                case Step::Kind::Go: {
                    const Unit::Target& target = unit->next(step.output);
                    if (!target.unit) {
                        step = Step::End();
                        break;
                    }
                    // Exactly kStepLimit entries are allowed and the next one throws, which stops
                    // a cycle that never waits. Resuming a caller does not count.
                    if (++steps_ > kStepLimit) {
                        throw std::runtime_error(fmt::format(
                            "the flow entered more than {} units without waiting", kStepLimit));
                    }
                    unit = target.unit;
                    step = unit->Enter(*this, target.input);
                    break;
                }
                case Step::Kind::Wait:
                    // The wait owns the flow now; it may even have resumed it already.
                    return;
                case Step::Kind::End:
                    if (!Return(unit, step)) {
                        End();
                        return;
                    }
                    break;
            }
        }
    } catch (...) {
        // `unit` is updated before each Enter and Resume, so the failure names the unit that
        // threw.
        Fail(unit->index(), std::current_exception());
    }
}

// Goes back to the innermost caller, replacing `unit` and `step` with the caller and what its
// Resume returns. False means no caller is left and the flow is over.
bool Flow::Return(Unit*& unit, Step& step) {
    if (frames_.empty()) {
        return false;
    }
    Frame frame = frames_.back();
    frames_.pop_back();
    unit = frame.unit;
    step = unit->Resume(*this, frame.state);
    return true;
}

void Flow::End() {
    ended_ = true;
    waiting_ = false;
    frames_.clear();
    loops_.clear();
}

// Logs the error and ends the flow without rethrowing, so nothing reaches the code that started or
// resumed it.
void Flow::Fail(int unit, std::exception_ptr error) {
    const Unit& failed = *graph_->units[static_cast<size_t>(unit)];
    Log::ErrorF("{}: unit '{}' ({}) failed: {}", graph_->name, failed.id(), failed.kind(),
                World::Describe(error));
    End();
}

Reflect::Dynamic Flow::Pull(const Unit& unit, int input) {
    Reflect::Dynamic scratch;
    const Reflect::Dynamic& value = Pull(unit, input, scratch);
    // Returning scratch by name lets it be moved out; a value that lives elsewhere has to be
    // copied.
    if (&value == &scratch) {
        return scratch;
    }
    return value;
}

void Flow::NotStored(const Unit& unit, int output) {
    throw std::logic_error(
        fmt::format("unit '{}' has not run in this flow, so its '{}' has no value yet", unit.id(),
                    unit.valueOutputs()[output].name));
}

void Flow::MachineGone() {
    throw std::logic_error("the graph machine of this flow has been destroyed");
}

Entity& Flow::self() const {
    GraphMachine* running = machine();
    if (!running) {
        MachineGone();
    }
    return running->entity();
}

void Flow::AwaitRoutine(const Unit& unit, int output, Routine body) {
    GraphMachine* running = machine();
    if (!running) {
        MachineGone();
    }
    // Set before the routines start: one that finishes immediately would otherwise find the flow
    // not waiting, and its resume would be dropped.
    waiting_ = true;
    RoutineHandle handle = StartRoutine(*running, std::move(body));
    StartRoutine(*running, ResumeWhenDone(handle, shared_from_this(), unit.index(), output));
}

void Flow::AwaitRealSeconds(const Unit& unit, int output, double seconds) {
    GraphMachine* running = machine();
    if (!running) {
        MachineGone();
    }
    // Set before the delay starts, for the same reason as in AwaitRoutine.
    waiting_ = true;
    Task<void> delay = running->world().GetSystem<Scheduler>().routines().RealTimeDelay(seconds);
    ResumeAfter(std::move(delay), shared_from_this(), unit.index(), output);
}

int Flow::PushLoop(Reflect::Dynamic list) {
    loops_.push_back({std::move(list), 0});
    // The index of the new top entry: 0 for an outer loop, 1 for one nested in its body.
    return static_cast<int>(loops_.size()) - 1;
}

}  // namespace Platform::Graph
