#pragma once

#include <jsapi.h>

#include <memory>
#include <typeindex>

#include "platform/js/handles.h"
#include "platform/reflect/value_io.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

class Binding;

// A script function handed to C++ as a Callable of `signature`. Its identity is the script
// function's, so every crossing of one function compares equal and a delegate can remove it.
// With a delegate shape of the signature registered, it carries the typed Function of that
// shape too (TypedFunction), which calls the script through typed conversions.
class ScriptCallable final : public Reflect::Callable {
  public:
    ScriptCallable(ScriptFunction function, const Reflect::Signature& signature, CallableId id,
                   std::shared_ptr<const void> typed, std::type_index typedType);

    CallableId Id() const override { return id_; }
    const Reflect::Signature& signature() const override { return signature_; }
    // Calls the script function; a script exception, or a result of the wrong kind, throws
    // ScriptError.
    void Call(const Reflect::Arguments& arguments, Reflect::Sink& result) const override;
    const void* TypedFunction(const std::type_info& functionType) const override;

  private:
    ScriptFunction function_;
    const Reflect::Signature& signature_;
    CallableId id_;
    std::shared_ptr<const void> typed_;
    std::type_index typedType_;
};

// The Callable of the script function `function`: for a function this binding made from a C++
// Callable, that Callable itself.
std::shared_ptr<Reflect::Callable> CallableFromScript(EnvCore& core, Binding* binding,
                                                      JS::HandleValue function,
                                                      const Reflect::Signature& signature);
// The script function of `callable` into `out`: the script function itself when the callable
// stands for one of this environment, else a new function calling it; null for none. Throws
// ScriptError on failure.
void CallableToScript(EnvCore& core, std::shared_ptr<Reflect::Callable> callable,
                      JS::MutableHandleValue out);

}  // namespace Platform::Js::Wrap
