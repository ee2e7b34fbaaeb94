#pragma once

#include <typeinfo>

#include "platform/reflect/type_ref.h"

namespace Platform::Reflect {

// How a far side calls one callback shape through typed conversions of its own. The far side
// that offers such a path defines it (the script binding: platform/js/wrap/shapes.h).
struct TypedCallbackMaker;

// A callback type that reflected members cross, Platform::Function<Sig> or Delegate<Sig>, as the
// generated tables list it.
struct CallbackShape {
    const Signature* signature = nullptr;
    const std::type_info* functionType = &typeid(void);  // Platform::Function<Sig>
    const TypedCallbackMaker* maker = nullptr;           // the script binding's, for Sig
};

}  // namespace Platform::Reflect
