/*
 * Maps the kind names used in graph documents to factories that build the units. Built-in and
 * registered kinds share one list, which Register extends, Create searches and Kinds lists in
 * order.
 */
#include "platform/graph/unit_catalog.h"

#include <utility>

#include "platform/graph/control_units.h"
#include "platform/graph/event_units.h"
#include "platform/graph/member_units.h"
#include "platform/graph/value_units.h"
#include "platform/graph/variable_units.h"
#include "platform/graph/wait_units.h"

namespace Platform::Graph {

namespace {

template <class U, class... Args>
UnitCatalog::Factory Make(Args... args) {
    // The arguments are captured by value, so the factory stays valid after Make returns and can
    // be called repeatedly, building a separate unit each time. Make<ArithmeticUnit>(A::Add)
    // passes its operator to each unit it builds.
    return [=]() -> std::unique_ptr<Unit> { return std::make_unique<U>(args...); };
}

std::vector<std::pair<std::string, UnitCatalog::Factory>>& Entries() {
    using A = ArithmeticUnit::Op;
    using C = CompareUnit::Op;
    using L = LogicUnit::Op;
    // Created on the first call, so Register finds the built-in kinds in place even when it is
    // called during static initialization.
    static std::vector<std::pair<std::string, UnitCatalog::Factory>> entries = {
        {"OnStart", Make<OnStartUnit>()},
        {"OnUpdate", Make<OnUpdateUnit>()},
        {"OnCustomEvent", Make<OnCustomEventUnit>()},
        {"TriggerCustomEvent", Make<TriggerCustomEventUnit>()},
        {"Branch", Make<BranchUnit>()},
        {"Sequence", Make<SequenceUnit>()},
        {"ForEach", Make<ForEachUnit>()},
        {"Log", Make<LogUnit>()},
        {"Literal", Make<LiteralUnit>()},
        {"Add", Make<ArithmeticUnit>(A::Add)},
        {"Subtract", Make<ArithmeticUnit>(A::Subtract)},
        {"Multiply", Make<ArithmeticUnit>(A::Multiply)},
        {"Divide", Make<ArithmeticUnit>(A::Divide)},
        {"Modulo", Make<ArithmeticUnit>(A::Modulo)},
        {"Equal", Make<CompareUnit>(C::Equal)},
        {"NotEqual", Make<CompareUnit>(C::NotEqual)},
        {"Less", Make<CompareUnit>(C::Less)},
        {"LessOrEqual", Make<CompareUnit>(C::LessOrEqual)},
        {"Greater", Make<CompareUnit>(C::Greater)},
        {"GreaterOrEqual", Make<CompareUnit>(C::GreaterOrEqual)},
        {"And", Make<LogicUnit>(L::And)},
        {"Or", Make<LogicUnit>(L::Or)},
        {"Not", Make<LogicUnit>(L::Not)},
        {"GetVariable", Make<GetVariableUnit>()},
        {"SetVariable", Make<SetVariableUnit>()},
        {"Invoke", Make<InvokeUnit>()},
        {"GetMember", Make<GetMemberUnit>()},
        {"SetMember", Make<SetMemberUnit>()},
        {"WaitSeconds", Make<WaitSecondsUnit>()},
        {"WaitFrames", Make<WaitFramesUnit>()},
    };
    return entries;
}

}  // namespace

bool UnitCatalog::Register(std::string kind, Factory factory) {
    // The name is checked before anything is added: registering "Add" returns false and leaves the
    // built-in unit in use. Appending afterwards keeps the built-in kinds in front.
    for (const auto& entry : Entries()) {
        if (entry.first == kind) {
            return false;
        }
    }
    Entries().emplace_back(std::move(kind), std::move(factory));
    return true;
}

std::unique_ptr<Unit> UnitCatalog::Create(std::string_view kind) {
    for (const auto& entry : Entries()) {
        if (entry.first == kind) {
            // Calls the factory, so the caller owns a fresh unit whose Define has not run yet.
            return entry.second();
        }
    }
    return nullptr;
}

std::vector<std::string> UnitCatalog::Kinds() {
    std::vector<std::string> kinds;
    for (const auto& entry : Entries()) {
        kinds.push_back(entry.first);
    }
    return kinds;
}

}  // namespace Platform::Graph
