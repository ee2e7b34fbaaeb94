#pragma once

#include <jsapi.h>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/reflect/callback_shape.h"
#include "platform/reflect/type_ref.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

// A typed function made for a script function: a Platform::Function<Sig> and its identity.
struct TypedShape {
    std::shared_ptr<const void> function;
    CallableId id;
};

// A callback shape registered for the typed path (see RegisterDelegateShape).
struct DelegateShape {
    const Reflect::Signature* signature = nullptr;
    // Platform::Function<Sig> of the shape.
    const std::type_info* functionType = &typeid(void);
    // A Platform::Function<Sig> calling the script function `function` through typed
    // conversions. Throws ScriptError on failure.
    TypedShape (*make)(EnvCore& core, JS::HandleValue function) = nullptr;
};

// The delegate shapes registered in one environment, in registration order.
class ShapeTable {
  public:
    // Registers `shape`; registering a shape again changes nothing.
    void Add(const DelegateShape& shape);
    const DelegateShape* Find(const Reflect::Signature& signature) const;
    std::vector<std::type_index> functionTypes() const;

  private:
    std::vector<DelegateShape> shapes_;
    std::unordered_map<const Reflect::Signature*, size_t> bySignature_;
};

}  // namespace Platform::Js::Wrap

// The script binding's typed path for one callback shape the reflection tables list.
struct Platform::Reflect::TypedCallbackMaker {
    Platform::Js::Wrap::DelegateShape shape;
};
