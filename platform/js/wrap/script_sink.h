#pragma once

#include <jsapi.h>

#include <memory>
#include <vector>

#include "platform/js/wrap/instances.h"
#include "platform/reflect/value_io.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

class Binding;

// A Sink writing one script value into `out`. It lives on the stack of the call that writes.
//   lists → fresh arrays; maps → fresh Maps (keys keep their types); vectors → vector objects;
//   instances → the binding's wrappers (see Binding::WrapInstance; a borrowed plain instance is
//   a part of `anchor` when one is given); tasks → Promises; callables → functions (a script
//   function of this environment is given back as itself); bytes → an ArrayBuffer over a copy
//   the script then shares with nothing else.
// Failures throw ScriptError (the script exception they raised).
class ScriptSink final : public Reflect::Sink {
  public:
    ScriptSink(EnvCore& core, Binding* binding, JS::MutableHandleValue out,
               const Anchor* anchor = nullptr);
    ~ScriptSink() override;
    ScriptSink(const ScriptSink&) = delete;
    ScriptSink& operator=(const ScriptSink&) = delete;

    void WriteNull() override;
    void WriteBool(bool value) override;
    void WriteInt(int64_t value) override;
    void WriteNumber(double value) override;
    void WriteString(std::string_view value) override;
    void WriteVector(const glm::vec4& value, int dimension) override;
    void WriteValue(const Value& value) override;
    void WriteInstance(void* instance, const Reflect::TypeRef& type,
                       Reflect::Lifetime lifetime) override;
    void WriteShared(std::shared_ptr<void> instance, const Reflect::TypeRef& type) override;
    void BeginList(size_t count) override;
    void EndList() override;
    void BeginMap(size_t count) override;
    void EndMap() override;
    void WriteCallable(std::shared_ptr<Reflect::Callable> callable) override;
    void WriteBytes(const std::vector<uint8_t>& bytes) override;

  private:
    struct Open;

    // Where the next value goes: `out`, or the innermost open list or map.
    void Put(JS::HandleValue value);
    // The same for a value that holds no heap pointer.
    void PutScalar(const JS::Value& value);
    void Begin(bool map, JSObject* container);
    JS::Value End(bool map);
    Binding& RequireBinding(std::string_view what);

    EnvCore& core_;
    Binding* binding_;
    JS::MutableHandleValue out_;
    const Anchor* anchor_;
    std::unique_ptr<Open> open_;
};

}  // namespace Platform::Js::Wrap
