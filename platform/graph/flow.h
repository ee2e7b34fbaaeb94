#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/graph/graph_definition.h"
#include "platform/reflect/dynamic.h"
#include "platform/tasks/routine.h"

namespace Platform {
class Entity;
}

namespace Platform::Graph {

class GraphMachine;
class Variables;

// One run of a graph from one event: it follows control connections unit by unit, pulls the
// values units ask for and keeps what they store, until every branch has ended or it waits.
// A unit that throws ends the flow with an error naming the graph and the unit; the frame goes
// on. Held through shared_ptr by whoever runs or resumes it (the machine, a pending wait),
// which keeps holding it for the call: a run may drop every other holder. Main thread only.
class Flow : public std::enable_shared_from_this<Flow> {
  public:
    // Units a flow may enter without waiting; a graph looping past it is ended with an error.
    static constexpr int64_t kStepLimit = 1'000'000;

    Flow(GraphMachine& machine, std::shared_ptr<const GraphDefinition> graph);

    // Makes an ended flow ready for another run of the same graph, keeping its storage.
    void Reset();

    // Runs from control output `output` of `unit` (an event unit) until the flow ends or waits.
    void Start(int unit, int output);
    // Resumes a flow suspended by `unit`: on from its control output `output`.
    void ContinueAfterWait(int unit, int output);
    // Ends the flow with the failure of `unit`, logged with the graph and the unit.
    void Fail(int unit, std::exception_ptr error);

    // The value arriving at value input `input` of `unit`: its connected output, else the
    // document's literal, else null.
    Reflect::Dynamic Pull(const Unit& unit, int input);
    // The same without a copy where the value is held already: a literal or a stored output is
    // read in place, a computed one is written to `scratch`. The reference is valid until the
    // next Store of this flow or the next use of `scratch`. Inline, so that each unit's pull
    // predicts its own source.
    const Reflect::Dynamic& Pull(const Unit& unit, int input, Reflect::Dynamic& scratch) {
        const Unit::Source& source = unit.source(input);
        if (!source.unit) {
            return source.literal;
        }
        return source.unit->Evaluate(*this, source.output, scratch);
    }
    // Keeps `value` as value output `output` of `unit` for this flow.
    void Store(const Unit& unit, int output, Reflect::Dynamic value) {
        const size_t slot = SlotOf(unit, output);
        slots_[slot] = std::move(value);
        if (!isStored_[slot]) {
            isStored_[slot] = 1;
            storedSlots_.push_back(static_cast<int>(slot));
        }
    }
    // What `unit` stored as `output`; throws std::logic_error when it has not run in this flow.
    const Reflect::Dynamic& Stored(const Unit& unit, int output) const {
        const size_t slot = SlotOf(unit, output);
        if (!isStored_[slot]) {
            NotStored(unit, output);
        }
        return slots_[slot];
    }

    // The machine running the flow, or nullptr once it is destroyed.
    GraphMachine* machine() const { return machine_.get(); }
    // The machine's scene object; throws std::logic_error once the machine is gone.
    Entity& self() const;
    // The machine's variables; throws std::logic_error once the machine is gone.
    Variables& graphVariables() const {
        if (!machine_.get()) {
            MachineGone();
        }
        return *variables_;
    }
    const GraphDefinition& graph() const { return *graph_; }

    // Suspends the flow on `body`, run as a routine on the machine: when it returns the flow
    // goes on from `unit`'s output `output`. The flow is abandoned when the machine stops
    // running first (the routine stops with its host).
    void AwaitRoutine(const Unit& unit, int output, Routine body);
    // Suspends the flow for `seconds` of real time; it then goes on from `unit`'s `output`
    // while the machine exists, whether or not it is running.
    void AwaitRealSeconds(const Unit& unit, int output, double seconds);

    // Loop state of the units that iterate (Step::Call hands the index back to Resume).
    struct Loop {
        Reflect::Dynamic list;
        size_t next = 0;
    };
    int PushLoop(Reflect::Dynamic list);
    Loop& loop(int state) { return loops_[static_cast<size_t>(state)]; }
    void PopLoop() { loops_.pop_back(); }

    bool waiting() const { return waiting_; }
    bool ended() const { return ended_; }

  private:
    struct Frame {
        Unit* unit;
        int state;
    };
    static size_t SlotOf(const Unit& unit, int output) {
        return static_cast<size_t>(unit.slotBase()) + static_cast<size_t>(output);
    }
    [[noreturn]] static void NotStored(const Unit& unit, int output);
    [[noreturn]] static void MachineGone();
    void Run(Unit* unit, Step step);
    // After a branch ended: the unit that called it resumes, or the flow ends.
    bool Return(Unit*& unit, Step& step);
    void End();

    Ref<GraphMachine> machine_;
    Variables* variables_;  // the machine's, read while machine_ is alive
    std::shared_ptr<const GraphDefinition> graph_;
    // The outputs units stored in this run, by slot (GraphDefinition::slotCount of them), and
    // which slots hold one, so a reset clears only those.
    std::vector<Reflect::Dynamic> slots_;
    std::vector<uint8_t> isStored_;
    std::vector<int> storedSlots_;
    std::vector<Frame> frames_;
    std::vector<Loop> loops_;
    int64_t steps_ = 0;
    bool waiting_ = false;
    bool ended_ = false;
};

}  // namespace Platform::Graph
