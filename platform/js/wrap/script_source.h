#pragma once

#include <jsapi.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type_info.h"
#include "platform/reflect/value_io.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

class Binding;

// A Source over one script value. It lives on the stack of the call that reads it and holds
// no copy of the value: the value must stay rooted meanwhile (a call's arguments, a rooted
// local). Elements of arrays, Maps, objects and live containers are read once, on the first
// access, into roots of its own.
//
// Each accessor takes only the shape it names (a number for ToInt, a string for ToString...)
// and throws ConversionError otherwise. `expected`, the C++ type being read (may be null),
// bounds integers: a number is cut toward zero and clamped to the type's range, NaN gives 0.
// Instances come from the binding's wrappers, converted to the asked type (a base or an
// interface); a wrapper of a destroyed engine object throws ObjectDestroyedError.
class ScriptSource final : public Reflect::Source {
  public:
    // `argument` numbers the value in messages (from 0; -1 for "the value").
    ScriptSource(EnvCore& core, Binding* binding, JS::HandleValue value,
                 const Reflect::TypeRef* expected, int argument = -1);
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;
    ~ScriptSource() override {
        if (items_) {
            DropItems();
        }
    }

    JS::HandleValue value() const { return JS::HandleValue::fromMarkedLocation(location_); }

    bool IsNull() const override;
    bool ToBool() const override;
    int64_t ToInt() const override;
    double ToNumber() const override;
    std::string ToString() const override;
    glm::vec4 ToVector(int dimension) const override;
    Value ToValue() const override;
    void* ToInstance(const Reflect::TypeRef& type) const override;
    std::shared_ptr<void> ToShared(const Reflect::TypeRef& type) const override;
    size_t Length() const override;
    const Source& Element(size_t index) const override;
    const Source& Key(size_t index) const override;
    const Source& MapValue(size_t index) const override;
    std::shared_ptr<Reflect::Callable> ToCallable(
        const Reflect::Signature& signature) const override;
    std::vector<uint8_t> ToBytes() const override;

  private:
    struct Items;

    ScriptSource(const ScriptSource& parent, const JS::Value* location,
                 const Reflect::TypeRef* expected, size_t index, bool key);
    void DropItems();
    [[noreturn]] void Mismatch(std::string_view expected) const;
    // "argument 2", "argument 2, element 1", "the value, key 3"
    std::string Where() const;
    const Items& Read() const;
    const Reflect::TypeRef* Scalar() const;
    JSContext* cx() const;

    EnvCore* core_ = nullptr;
    Binding* binding_ = nullptr;
    const JS::Value* location_;
    const Reflect::TypeRef* expected_ = nullptr;
    int argument_ = -1;
    const ScriptSource* parent_ = nullptr;
    size_t index_ = 0;
    bool key_ = false;
    mutable Items* items_ = nullptr;  // owned; read on first use
};

// The arguments of one script call read as an overload's parameters: Count() is the number
// of parameters, a missing argument reads as undefined. No allocation for up to kInline.
class CallArguments final : public Reflect::Arguments {
  public:
    static constexpr size_t kInline = 6;

    CallArguments(EnvCore& core, Binding* binding, const JS::CallArgs& args,
                  const std::vector<Reflect::Parameter>& parameters);
    CallArguments(EnvCore& core, Binding* binding, const JS::CallArgs& args,
                  const Reflect::Signature& signature);
    ~CallArguments() override;
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    size_t Count() const override { return count_; }
    const Reflect::Source& At(size_t index) const override;

  private:
    template <class TypeOf>
    void Read(EnvCore& core, Binding* binding, const JS::CallArgs& args, TypeOf typeOf);

    size_t count_;
    ScriptSource* sources_;
    alignas(ScriptSource) unsigned char inline_[kInline * sizeof(ScriptSource)];
    std::unique_ptr<unsigned char[]> more_;
};

}  // namespace Platform::Js::Wrap
