/*
 * Implements the units that only produce values: literals, arithmetic, comparisons and logic. They
 * have no control ports; the flow pulls their output, and Evaluate then pulls the inputs in turn,
 * so the result is worked out anew on each pull. A literal is the exception: Define converts the
 * JSON value once and Evaluate returns it in place. Port types catch wrong connections at load,
 * while Compute checks the actual values again where it needs numbers, because an Any port can
 * deliver anything.
 */
#include "platform/graph/value_units.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/checked.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_values.h"

namespace Platform::Graph {

namespace {

using simdjson::dom::element_type;

bool Integral(simdjson::dom::element value) {
    return value.type() == element_type::INT64 || value.type() == element_type::UINT64;
}

// Numbers are compared by value, so the int 1 equals the float 1.0. A list equals nothing, not
// even itself; the rest is compared through ToValue.
bool Equal(const Reflect::Dynamic& a, const Reflect::Dynamic& b) {
    if (IsNumber(a) && IsNumber(b)) {
        return a.ToNumber() == b.ToNumber();
    }
    using Kind = Reflect::Dynamic::Kind;
    if (a.kind() == Kind::List || b.kind() == Kind::List) {
        return false;
    }
    return a.ToValue() == b.ToValue();
}

}  // namespace

Reflect::Dynamic LiteralValue(simdjson::dom::element value) {
    switch (value.type()) {
        case element_type::BOOL:
            return Reflect::Dynamic::Bool(bool(value));
        case element_type::INT64:
            return Reflect::Dynamic::Int(int64_t(value));
        // simdjson uses this type only for integers above the int64_t maximum. They pass through a
        // double, which holds 53 significant bits, so low digits can be lost.
        case element_type::UINT64:
            return Reflect::Dynamic::Int(static_cast<int64_t>(
                TruncateToRange(static_cast<double>(uint64_t(value)), 64, false)));
        case element_type::DOUBLE:
            return Reflect::Dynamic::Number(double(value));
        case element_type::STRING:
            return Reflect::Dynamic::String(std::string(std::string_view(value)));
        case element_type::NULL_VALUE:
            return {};
        case element_type::ARRAY: {
            std::vector<Reflect::Dynamic> items;
            for (simdjson::dom::element item : simdjson::dom::array(value)) {
                // Items are converted recursively, so arrays may nest, and an object at any depth
                // throws.
                items.push_back(LiteralValue(item));
            }
            return Reflect::Dynamic::List(std::move(items));
        }
        default:
            throw UnitError("a literal may be a boolean, a number, a string, null or an array");
    }
}

PortType LiteralType(simdjson::dom::element value) {
    using Kind = PortType::Kind;
    switch (value.type()) {
        case element_type::BOOL:
            return PortType::Of(Kind::Bool);
        case element_type::INT64:
        case element_type::UINT64:
            return PortType::Of(Kind::Int);
        case element_type::DOUBLE:
            return PortType::Of(Kind::Float);
        case element_type::STRING:
            return PortType::Of(Kind::String);
        case element_type::ARRAY:
            return PortType::Of(Kind::List);
        // Null has no kind of its own, so its port stays Any.
        default:
            return PortType::Any();
    }
}

void LiteralUnit::Define(const UnitSettings& settings) {
    auto member = settings.Member("value");
    if (member.error()) {
        throw UnitError("a literal needs a 'value'");
    }
    simdjson::dom::element value = member.value();
    value_ = LiteralValue(value);
    PortType type = LiteralType(value);
    if (std::optional<std::string> declared = settings.OptionalString("type")) {
        using Kind = PortType::Kind;
        // "float" also takes a whole number, provided that FitsFloat accepts it; "int" does not
        // take 2.0, which JSON parsing reports as a double. The kind is tested first, so ToNumber
        // is called only on numbers. A type name not listed here fits nothing and throws.
        bool fits = (*declared == "bool" && type.kind == Kind::Bool) ||
                    (*declared == "int" && type.kind == Kind::Int) ||
                    (*declared == "float" && (type.kind == Kind::Float || Integral(value)) &&
                     FitsFloat(value_.ToNumber())) ||
                    (*declared == "string" && type.kind == Kind::String) ||
                    (*declared == "list" && type.kind == Kind::List);
        if (!fits) {
            throw UnitError("the value does not fit the type '" + *declared + "'");
        }
        if (*declared == "float") {
            type = PortType::Of(Kind::Float);
            // Rounded to float at load, so that the literal has the precision of a float: 0.1 is
            // kept as about 0.10000000149.
            value_ = Reflect::Dynamic::Number(static_cast<float>(value_.ToNumber()));
        }
    }
    AddValueOutput("value", type);
}

const Reflect::Dynamic& LiteralUnit::Evaluate(Flow& flow, int output,
                                              Reflect::Dynamic& scratch) const {
    (void)flow;
    (void)output;
    (void)scratch;
    return value_;
}

void ArithmeticUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddValueInput("a", PortType::Of(PortType::Kind::Float));
    AddValueInput("b", PortType::Of(PortType::Kind::Float));
    // Left as Any because the kind depends on the operands met at run time: two ints give an int,
    // any other pair of numbers a float.
    AddValueOutput("result");
}

const Reflect::Dynamic& ArithmeticUnit::Evaluate(Flow& flow, int output,
                                                 Reflect::Dynamic& scratch) const {
    (void)output;
    scratch = Compute(flow);
    return scratch;
}

Reflect::Dynamic ArithmeticUnit::Compute(Flow& flow) const {
    // Both references are in use at once, so each input needs its own scratch; with a shared one,
    // pulling b could overwrite a.
    Reflect::Dynamic scratchA;
    Reflect::Dynamic scratchB;
    const Reflect::Dynamic& a = flow.Pull(*this, 0, scratchA);
    const Reflect::Dynamic& b = flow.Pull(*this, 1, scratchB);
    if (!IsNumber(a) || !IsNumber(b)) {
        throw std::invalid_argument("arithmetic needs two numbers");
    }
    if (IsInt(a) && IsInt(b)) {
        // Integer arithmetic is done in 32 bits, so both operands are brought into that range
        // before the operator is applied.
        int32_t x = ClampToInt(a.ToInt());
        int32_t y = ClampToInt(b.ToInt());
        // Has to precede the switch, since integer division or remainder by zero is undefined in
        // C++.
        if ((op_ == Op::Divide || op_ == Op::Modulo) && y == 0) {
            throw std::domain_error("division by zero");
        }
        switch (op_) {
            case Op::Add:
                return Reflect::Dynamic::Int(WrapAdd(x, y));
            case Op::Subtract:
                return Reflect::Dynamic::Int(WrapSub(x, y));
            case Op::Multiply:
                return Reflect::Dynamic::Int(WrapMul(x, y));
            case Op::Divide:
                return Reflect::Dynamic::Int(CheckedDiv(x, y));
            case Op::Modulo:
                // The remainder by -1 is 0 for any x, and computing INT32_MIN % -1 is undefined
                // because the quotient overflows. Otherwise the sign follows the dividend: -7 and
                // 3 give -1.
                return Reflect::Dynamic::Int(y == -1 ? 0 : x % y);
        }
    }
    // Reached when at least one operand is not an int. An int beyond 24 bits may be rounded:
    // 16777217 becomes 16777216.
    auto x = static_cast<float>(a.ToNumber());
    auto y = static_cast<float>(b.ToNumber());
    // Tested after narrowing, so a divisor such as 1e-50, which becomes 0 as a float, is refused
    // too.
    if ((op_ == Op::Divide || op_ == Op::Modulo) && y == 0.0f) {
        throw std::domain_error("division by zero");
    }
    float result = 0;
    switch (op_) {
        case Op::Add:
            result = x + y;
            break;
        case Op::Subtract:
            result = x - y;
            break;
        case Op::Multiply:
            result = x * y;
            break;
        case Op::Divide:
            result = x / y;
            break;
        case Op::Modulo:
            // Like the integer case, fmod keeps the sign of the dividend: -7.5 and 2 give -1.5.
            result = std::fmod(x, y);
            break;
    }
    return Reflect::Dynamic::Number(result);
}

void CompareUnit::Define(const UnitSettings& settings) {
    (void)settings;
    bool ordered = op_ != Op::Equal && op_ != Op::NotEqual;
    // Equality works on any kind of value, while ordering needs numbers, so only the ordering
    // operators narrow their ports.
    PortType type = ordered ? PortType::Of(PortType::Kind::Float) : PortType::Any();
    AddValueInput("a", type);
    AddValueInput("b", type);
    AddValueOutput("result", PortType::Of(PortType::Kind::Bool));
}

const Reflect::Dynamic& CompareUnit::Evaluate(Flow& flow, int output,
                                              Reflect::Dynamic& scratch) const {
    (void)output;
    scratch = Compute(flow);
    return scratch;
}

Reflect::Dynamic CompareUnit::Compute(Flow& flow) const {
    Reflect::Dynamic scratchA;
    Reflect::Dynamic scratchB;
    const Reflect::Dynamic& a = flow.Pull(*this, 0, scratchA);
    const Reflect::Dynamic& b = flow.Pull(*this, 1, scratchB);
    if (op_ == Op::Equal || op_ == Op::NotEqual) {
        // The second comparison flips the answer for NotEqual: for 2 and 3, Equal gives false,
        // which matches false and yields true.
        return Reflect::Dynamic::Bool(Equal(a, b) == (op_ == Op::Equal));
    }
    if (!IsNumber(a) || !IsNumber(b)) {
        throw std::invalid_argument("an ordering comparison needs two numbers");
    }
    // Compared as doubles and not narrowed to float as in arithmetic, so 16777216 and 16777217
    // stay distinct.
    double x = a.ToNumber();
    double y = b.ToNumber();
    switch (op_) {
        case Op::Less:
            return Reflect::Dynamic::Bool(x < y);
        case Op::LessOrEqual:
            return Reflect::Dynamic::Bool(x <= y);
        case Op::Greater:
            return Reflect::Dynamic::Bool(x > y);
        default:
            return Reflect::Dynamic::Bool(x >= y);
    }
}

void LogicUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddValueInput("a", PortType::Of(PortType::Kind::Bool));
    // Not has input 0 only, so Compute must not pull input 1 for it.
    if (op_ != Op::Not) {
        AddValueInput("b", PortType::Of(PortType::Kind::Bool));
    }
    AddValueOutput("result", PortType::Of(PortType::Kind::Bool));
}

const Reflect::Dynamic& LogicUnit::Evaluate(Flow& flow, int output,
                                            Reflect::Dynamic& scratch) const {
    (void)output;
    scratch = Compute(flow);
    return scratch;
}

Reflect::Dynamic LogicUnit::Compute(Flow& flow) const {
    // One scratch is enough here: a is already a plain bool when b is pulled.
    Reflect::Dynamic scratch;
    bool a = flow.Pull(*this, 0, scratch).ToBool();
    switch (op_) {
        case Op::Not:
            return Reflect::Dynamic::Bool(!a);
        case Op::And:
            // b is pulled only when a is true, and for Or only when a is false. The units feeding
            // b are otherwise not evaluated, so a can guard an input that would throw.
            return Reflect::Dynamic::Bool(a && flow.Pull(*this, 1, scratch).ToBool());
        case Op::Or:
            return Reflect::Dynamic::Bool(a || flow.Pull(*this, 1, scratch).ToBool());
    }
    return {};
}

}  // namespace Platform::Graph
