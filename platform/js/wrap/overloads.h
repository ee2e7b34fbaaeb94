#pragma once

#include <jsapi.h>

#include "platform/js/wrap/members.h"

namespace Platform::Js::Wrap {

// Fills the overload tables of `operation` from its overloads and the registry.
void IndexOverloads(OperationData& operation, const Reflect::Registry& registry);

const Reflect::Overload* ChooseAmongOverloads(JSContext* cx, const JS::CallArgs& args,
                                              const OperationData& operation);

// The overload of `operation` a script call takes: the only one for its argument count (its
// reading then names any mismatched argument), or among several the first whose parameters all
// accept the arguments' script types. nullptr with the TypeError
// "invalid arguments to <name>: ..." pending when none does.
inline const Reflect::Overload* ChooseOverload(JSContext* cx, const JS::CallArgs& args,
                                               const OperationData& operation) {
    size_t count = args.length();
    if (count < operation.onlyByCount.size() && operation.onlyByCount[count]) {
        return operation.onlyByCount[count];
    }
    return ChooseAmongOverloads(cx, args, operation);
}

// True when a script value of this type can be read as `type` (`instance`: the registered type
// an instance must be, when `type` holds one). Decides between overloads only; reading still
// checks everything.
bool Accepts(JSContext* cx, const Reflect::TypeRef& type, JS::HandleValue value,
             const Reflect::TypeInfo* instance);

}  // namespace Platform::Js::Wrap
