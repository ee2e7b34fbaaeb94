#pragma once

#include <string>
#include <vector>

#include "platform/graph/unit.h"
#include "platform/reflect/type_info.h"

namespace Platform::Graph {

// The shared part of the units that reach a reflected member by its registry name:
// {"type": "Full::Name" or "Script.Name", "member", "static": false}. An instance member takes
// value input "target" (see TargetInstance): the machine's own object when not connected.
class MemberUnit : public Unit {
  protected:
    // Reads type, member and static; throws UnitError naming an unknown type.
    void DefineMember(const UnitSettings& settings);
    // For instance members: the declaring type's "target" input.
    void AddTarget(const Reflect::TypeInfo& declaring);
    void* Self(Flow& flow) const;

    const Reflect::Registry* registry_ = nullptr;
    const Reflect::TypeInfo* type_ = nullptr;
    const Reflect::TypeInfo* declaring_ = nullptr;  // where the member was found
    std::string member_;
    bool static_ = false;
    int target_ = -1;
};

// "Invoke" {"arguments": n}: calls the operation (an extension operation too) with the value
// inputs named after its parameters, keeps what it returns as value output "result" and goes
// on from "exit". The overload is the one taking n arguments ("arguments" may be left out
// when there is only one overload).
class InvokeUnit final : public MemberUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    const Reflect::Overload* overload_ = nullptr;
    int firstArgument_ = 0;
    bool hasResult_ = false;
};

// "GetMember": the property or field, read each time value output "value" is pulled.
class GetMemberUnit final : public MemberUnit {
  public:
    void Define(const UnitSettings& settings) override;
    const Reflect::Dynamic& Evaluate(Flow& flow, int output,
                                     Reflect::Dynamic& scratch) const override;

  private:
    void (*get_)(void* self, Reflect::Sink& out) = nullptr;
};

// "SetMember": writes value input "value" to the property or field, then goes on from "exit".
class SetMemberUnit final : public MemberUnit {
  public:
    void Define(const UnitSettings& settings) override;
    Step Enter(Flow& flow, int input) override;

  private:
    void (*set_)(void* self, const Reflect::Source& value) = nullptr;
    int value_ = 0;
};

}  // namespace Platform::Graph
