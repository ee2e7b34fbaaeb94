#pragma once

#include <string>

#include "platform/graph/unit.h"

namespace Platform::Graph {

// The value of a JSON literal as a graph holds it: true/false, integers, other numbers,
// strings, null and arrays of these. Throws UnitError for an object.
Reflect::Dynamic LiteralValue(simdjson::dom::element value);
// The port type of such a literal.
PortType LiteralType(simdjson::dom::element value);

// "Literal" {"value", "type"?}: value output "value". "type" ("bool", "int", "float",
// "string", "list") is checked against the value; a float type also takes integers.
class LiteralUnit final : public Unit {
  public:
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;

  private:
    Reflect::Dynamic value_;
};

// Arithmetic on value inputs "a" and "b", value output "result": "Add", "Subtract",
// "Multiply", "Divide", "Modulo". Two ints give a 32-bit int (wrapping); otherwise single
// precision. Division or modulo by zero fails the unit.
class ArithmeticUnit final : public Unit {
  public:
    enum class Op { Add, Subtract, Multiply, Divide, Modulo };
    explicit ArithmeticUnit(Op op) : op_(op) {}
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;

  private:
    Reflect::Dynamic Compute(Flow& flow) const;

    Op op_;
};

// Comparisons of "a" and "b" into the bool "result": "Equal", "NotEqual" (numbers by value,
// strings by text, objects by identity), "Less", "LessOrEqual", "Greater", "GreaterOrEqual"
// (numbers).
class CompareUnit final : public Unit {
  public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    explicit CompareUnit(Op op) : op_(op) {}
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;

  private:
    Reflect::Dynamic Compute(Flow& flow) const;

    Op op_;
};

// Logic on bools into "result": "And" and "Or" of "a" and "b", "Not" of "a".
class LogicUnit final : public Unit {
  public:
    enum class Op { And, Or, Not };
    explicit LogicUnit(Op op) : op_(op) {}
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;

  private:
    Reflect::Dynamic Compute(Flow& flow) const;

    Op op_;
};

}  // namespace Platform::Graph
