#pragma once

#include <string>

#include "platform/graph/unit.h"

namespace Platform::Graph {

// "Branch": value input "condition" (bool); goes on from "true" or "false".
class BranchUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;
};

// "Sequence" {"outputs": n, default 2}: runs the branches from "0" to "n-1" one after the
// other; a branch that waits lets the next start only once it has ended.
class SequenceUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;
    Step Resume(Flow& flow, int state) override;
};

// "ForEach": value input "list"; runs the branch from "body" once per element, in order, with
// value outputs "item" and "index", then goes on from "exit".
class ForEachUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;
    Step Resume(Flow& flow, int state) override;

  private:
    Step Next(Flow& flow, int state);
};

// "Log" {"level": "info" | "warning" | "error", "prefix": ""}: writes the prefix and value
// input "message" to the engine log, then goes on from "exit".
class LogUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    int level_ = 0;
    std::string prefix_;
};

}  // namespace Platform::Graph
