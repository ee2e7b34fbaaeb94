/*
 * Connects graph units to reflected members: calling an operation, reading a property or field,
 * and writing one. Define runs once, when the graph loads; it resolves the names to registry
 * pointers and declares the ports, so a bad name or overload fails there with UnitError. At run
 * time, Enter or Evaluate gets the object through Self, pulls the remaining inputs from the Flow
 * and goes through the function pointer kept by Define. DefineMember must come first, since the
 * lookups need its type, member name and static flag, and AddTarget must run before Self is used
 * on an instance member.
 */
#include "platform/graph/member_units.h"

#include <fmt/format.h>

#include "platform/graph/entity_target.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_values.h"

namespace Platform::Graph {

namespace {

// A field or property found by name: its accessors and type.
struct Accessor {
    const Reflect::TypeInfo* declaring = nullptr;
    const Reflect::TypeRef* type = nullptr;
    void (*get)(void* self, Reflect::Sink& out) = nullptr;
    void (*set)(void* self, const Reflect::Source& value) = nullptr;
};

// Walks the base chain and takes the first match, trying a property before a field on each type. A
// field of a derived type therefore hides a property of the same name on its base. The result
// records the type that matched, because the accessor expects an object of that type.
Accessor FindAccessor(const Reflect::Registry& registry, const Reflect::TypeInfo& type,
                      const std::string& name, bool isStatic) {
    for (const Reflect::TypeInfo* t : registry.BaseChain(type)) {
        const Reflect::Property* property =
            isStatic ? t->FindStaticProperty(name) : t->FindProperty(name);
        if (property) {
            return {t, property->type, property->get, property->set};
        }
        const Reflect::Field* field = isStatic ? t->FindStaticField(name) : t->FindField(name);
        if (field) {
            return {t, field->type, field->get, field->set};
        }
        // Static members are not inherited here: only the first entry of the chain is searched.
        if (isStatic) {
            break;
        }
    }
    throw UnitError(fmt::format("unknown {}property or field '{}' of {}", isStatic ? "static " : "",
                                name, type.fullName));
}

// Joins the parameter counts for error messages: overloads taking 1 and 3 parameters give "1 or
// 3".
std::string Counts(const std::vector<Reflect::Overload>& overloads) {
    std::string text;
    for (const Reflect::Overload& overload : overloads) {
        text += (text.empty() ? "" : " or ") + std::to_string(overload.parameters.size());
    }
    return text;
}

}  // namespace

void MemberUnit::DefineMember(const UnitSettings& settings) {
    registry_ = &settings.registry();
    std::string type = settings.String("type");
    type_ = registry_->Find(type);
    // The full name wins; the script name is tried only when no type has that full name.
    if (!type_) {
        type_ = registry_->FindByScriptName(type);
    }
    if (!type_) {
        throw UnitError("unknown type '" + type + "'");
    }
    member_ = settings.String("member");
    static_ = settings.Bool("static", false);
}

void MemberUnit::AddTarget(const Reflect::TypeInfo& declaring) {
    declaring_ = &declaring;
    if (!static_) {
        // The port asks for the type named in the settings, even when the member was found on a
        // base. The declaring type is kept apart for Self, which has to produce a pointer that the
        // member's accessor can use.
        target_ = AddValueInput("target", {PortType::Kind::Instance, type_});
    }
}

void* MemberUnit::Self(Flow& flow) const {
    if (static_) {
        return nullptr;
    }
    Reflect::Dynamic scratch;
    return TargetInstance(flow, flow.Pull(*this, target_, scratch), *declaring_);
}

void InvokeUnit::Define(const UnitSettings& settings) {
    DefineMember(settings);
    const Reflect::Operation* operation = nullptr;
    const Reflect::TypeInfo* declaring = nullptr;
    if (static_) {
        operation = type_->FindStaticOperation(member_);
        declaring = type_;
    } else {
        // The nearest type wins, and on each type its own operation comes before extensions. An
        // extension of a derived type thus hides an operation of its base.
        for (const Reflect::TypeInfo* t : registry_->BaseChain(*type_)) {
            if ((operation = t->FindOperation(member_))) {
                declaring = t;
                break;
            }
            for (const Reflect::Operation& extension : registry_->Extensions(*t)) {
                if (extension.name == member_) {
                    operation = &extension;
                    declaring = t;
                    break;
                }
            }
            // The break inside the extension loop leaves only that loop; this one ends the walk,
            // so a base cannot replace the match.
            if (operation) {
                break;
            }
        }
    }
    if (!operation) {
        throw UnitError(fmt::format("unknown {}operation '{}' of {}", static_ ? "static " : "",
                                    member_, type_->fullName));
    }
    // -1 means no count was given, so no overload is filtered out. With overloads of 1 and 2
    // parameters, "arguments": 2 skips the first and keeps the second; without it the second pass
    // finds overload_ already set and throws. Two overloads with the same count are refused even
    // when the count is given.
    int count = settings.Int("arguments", -1);
    for (const Reflect::Overload& overload : operation->overloads) {
        if (count >= 0 && static_cast<int>(overload.parameters.size()) != count) {
            continue;
        }
        if (overload_) {
            throw UnitError(
                fmt::format("operation '{}' of {} has several overloads: give "
                            "\"arguments\" ({})",
                            member_, type_->fullName, Counts(operation->overloads)));
        }
        overload_ = &overload;
    }
    if (!overload_) {
        throw UnitError(fmt::format("operation '{}' of {} takes {} arguments, not {}", member_,
                                    type_->fullName, Counts(operation->overloads), count));
    }
    AddControlInput("enter");
    AddControlOutput("exit");
    AddTarget(*declaring);
    // Taken after AddTarget, so it is 1 for an instance operation and 0 for a static one. An
    // instance operation with two parameters reads them from inputs 1 and 2.
    firstArgument_ = static_cast<int>(valueInputs().size());
    for (size_t i = 0; i < overload_->parameters.size(); ++i) {
        const Reflect::Parameter& parameter = overload_->parameters[i];
        // An unnamed parameter is named after its position, so the second one becomes "1".
        std::string name = parameter.name.empty() ? std::to_string(i) : parameter.name;
        AddValueInput(std::move(name), PortType::From(*parameter.type, *registry_));
    }
    hasResult_ = overload_->result && overload_->result->kind != Reflect::TypeKind::Void;
    if (hasResult_) {
        AddValueOutput("result", PortType::From(*overload_->result, *registry_));
    }
}

Step InvokeUnit::Enter(Flow& flow, int input) {
    (void)input;
    void* self = Self(flow);
    Reflect::DynamicArguments arguments;
    for (size_t i = 0; i < overload_->parameters.size(); ++i) {
        arguments.Add(flow.Pull(*this, firstArgument_ + static_cast<int>(i)));
    }
    ResultSink result(registry_);
    overload_->invoke(self, arguments, result);
    if (hasResult_) {
        // Kept in the flow, where the inherited Evaluate finds it: pulling "result" later does not
        // call the operation again.
        flow.Store(*this, 0, result.Take());
    }
    return Step::Go(0);
}

void GetMemberUnit::Define(const UnitSettings& settings) {
    DefineMember(settings);
    Accessor accessor = FindAccessor(*registry_, *type_, member_, static_);
    get_ = accessor.get;
    AddTarget(*accessor.declaring);
    AddValueOutput("value", PortType::From(*accessor.type, *registry_));
}

const Reflect::Dynamic& GetMemberUnit::Evaluate(Flow& flow, int output,
                                                Reflect::Dynamic& scratch) const {
    (void)output;
    // The getter runs on each pull and its value goes to the caller's scratch, as the unit is
    // shared between flows and must not hold it.
    ResultSink result(registry_);
    get_(Self(flow), result);
    scratch = result.Take();
    return scratch;
}

void SetMemberUnit::Define(const UnitSettings& settings) {
    DefineMember(settings);
    Accessor accessor = FindAccessor(*registry_, *type_, member_, static_);
    // A member without a setter is refused at load, so Enter can call set_ without checking it.
    if (!accessor.set) {
        throw UnitError(fmt::format("'{}' of {} is read-only", member_, type_->fullName));
    }
    set_ = accessor.set;
    AddControlInput("enter");
    AddControlOutput("exit");
    AddTarget(*accessor.declaring);
    value_ = AddValueInput("value", PortType::From(*accessor.type, *registry_));
}

Step SetMemberUnit::Enter(Flow& flow, int input) {
    (void)input;
    void* self = Self(flow);
    Reflect::Dynamic scratch;
    set_(self, flow.Pull(*this, value_, scratch));
    return Step::Go(0);
}

}  // namespace Platform::Graph
