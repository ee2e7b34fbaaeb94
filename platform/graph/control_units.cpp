/*
 * Graph units that steer or observe control: a branch, a sequence, a loop over a list and a log
 * line. Define declares the ports, and the order of its calls fixes the indices that Enter and
 * Resume use. Go leaves through an output for good, while Call runs the branch behind an output
 * and comes back to Resume with the given state once that branch ends. The position of a run lives
 * in that state or on the flow's loop stack, not in the unit.
 */
#include "platform/graph/control_units.h"

#include <string>

#include "platform/core/log.h"
#include "platform/graph/flow.h"

namespace Platform::Graph {

namespace {

// These match the order in which ForEachUnit::Define adds its control outputs.
constexpr int kBody = 0;
constexpr int kExit = 1;

// A value as a log line shows it.
std::string Text(const Reflect::Dynamic& value) {
    using Kind = Reflect::Dynamic::Kind;
    switch (value.kind()) {
        case Kind::Null:
        case Kind::Bool:
        case Kind::Int:
        case Kind::Number:
        case Kind::String:
        case Kind::Value:
            return value.ToValue().ToString();
        case Kind::List: {
            std::string text = "[";
            for (size_t i = 0; i < value.Length(); ++i) {
                text += (i ? ", " : "") + Text(value.items()[i]);
            }
            return text + "]";
        }
        // Instances that convert to an engine object print as that object; other kinds get a fixed
        // placeholder.
        default:
            return value.instanceType() && value.instanceType()->toObject
                       ? value.ToValue().ToString()
                       : "(value)";
    }
}

}  // namespace

void BranchUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddControlInput("enter");
    AddControlOutput("true");
    AddControlOutput("false");
    AddValueInput("condition", PortType::Of(PortType::Kind::Bool));
}

Step BranchUnit::Enter(Flow& flow, int input) {
    (void)input;
    Reflect::Dynamic scratch;
    return Step::Go(flow.Pull(*this, 0, scratch).ToBool() ? 0 : 1);
}

void SequenceUnit::Define(const UnitSettings& settings) {
    AddControlInput("enter");
    int count = settings.Int("outputs", 2);
    if (count < 1) {
        throw UnitError("'outputs' must be at least 1");
    }
    for (int i = 0; i < count; ++i) {
        AddControlOutput(std::to_string(i));
    }
}

Step SequenceUnit::Enter(Flow& flow, int input) {
    (void)flow;
    (void)input;
    // Runs output 0 now; the state 1 names the output that Resume runs next.
    return Step::Call(0, 1);
}

Step SequenceUnit::Resume(Flow& flow, int state) {
    (void)flow;
    // The state is the next output to run. With two outputs, Enter calls 0 with state 1, Resume(1)
    // calls 1 with state 2, and Resume(2) ends.
    if (state >= static_cast<int>(controlOutputs().size())) {
        return Step::End();
    }
    return Step::Call(state, state + 1);
}

void ForEachUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddControlInput("enter");
    AddControlOutput("body");
    AddControlOutput("exit");
    AddValueInput("list", PortType::Of(PortType::Kind::List));
    AddValueOutput("item");
    AddValueOutput("index", PortType::Of(PortType::Kind::Int));
}

Step ForEachUnit::Enter(Flow& flow, int input) {
    (void)input;
    Reflect::Dynamic list = flow.Pull(*this, 0);
    if (list.kind() != Reflect::Dynamic::Kind::List) {
        throw std::invalid_argument("'list' is not a list");
    }
    // The loop's index on the flow's stack serves as the state, so each Resume finds the same list
    // and position again.
    return Next(flow, flow.PushLoop(std::move(list)));
}

Step ForEachUnit::Resume(Flow& flow, int state) {
    return Next(flow, state);
}

Step ForEachUnit::Next(Flow& flow, int state) {
    Flow::Loop& loop = flow.loop(state);
    // An empty list comes here at once and goes to "exit" without running the body. The loop is
    // popped before leaving, so units behind "exit" run without it on the stack.
    if (loop.next >= loop.list.Length()) {
        flow.PopLoop();
        return Step::Go(kExit);
    }
    // The position advances before the body runs, so the next Resume continues with the following
    // element.
    size_t index = loop.next++;
    flow.Store(*this, 0, loop.list.items()[index]);
    flow.Store(*this, 1, Reflect::Dynamic::Int(static_cast<int64_t>(index)));
    return Step::Call(kBody, state);
}

void LogUnit::Define(const UnitSettings& settings) {
    std::string level = settings.OptionalString("level").value_or("info");
    if (level == "info") {
        level_ = static_cast<int>(LogLevel::Info);
    } else if (level == "warning") {
        level_ = static_cast<int>(LogLevel::Warning);
    } else if (level == "error") {
        level_ = static_cast<int>(LogLevel::Error);
    } else {
        // A misspelt level is refused while the unit is being defined, not when a flow reaches it.
        throw UnitError("unknown level '" + level + "' (info, warning or error)");
    }
    prefix_ = settings.OptionalString("prefix").value_or("");
    AddControlInput("enter");
    AddControlOutput("exit");
    AddValueInput("message");
}

Step LogUnit::Enter(Flow& flow, int input) {
    (void)input;
    Log::Write(static_cast<LogLevel>(level_), prefix_ + Text(flow.Pull(*this, 0)));
    return Step::Go(0);
}

}  // namespace Platform::Graph
