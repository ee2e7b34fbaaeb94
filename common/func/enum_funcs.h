#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/collections/map.h"
#include "platform/core/delegate.h"
#include "platform/reflect/markers.h"

namespace Common::Func {

// The axes that movers and rotators write a direction angle into.
enum class ENUM_ASIX : int32_t { X = 0, Y = 1, Z = 2 };

// One action per enumeration value, one value selected in the owner's settings.
template <class E>
class EnumFuncs {
  public:
    using Action = Platform::Function<void()>;

    // The selected value.
    E sub{};
    // The owner registers one action per value when it is created.
    Collections::Map<E, Action> funcs;

    // The action of `value` with the rules of Map: missing reads as nothing, assigning
    // nothing removes it.
    QUORVEL_HIDDEN typename Collections::Map<E, Action>::Entry operator[](E value) {
        return funcs[value];
    }

    // Runs the action of `sub`; throws std::logic_error when it has none.
    void Invoke() const {
        Action action = funcs.Get(sub);
        if (!action) {
            throw std::logic_error("EnumFuncs: no action registered for value " +
                                   std::to_string(static_cast<int64_t>(sub)));
        }
        action();
    }
};

}  // namespace Common::Func
