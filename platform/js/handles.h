#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <jsapi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/delegate.h"
#include "platform/core/value.h"
#include "platform/js/script_error.h"

namespace Platform::Js {

class EnvCore;

// A property name interned once per environment, so that hot reads and writes skip the string
// conversion. Valid only in the environment that made it (Env::Id).
class PropertyId {
  public:
    PropertyId() = default;
    PropertyId(JS::PropertyKey key, uint64_t generation) : key_(key), generation_(generation) {}
    JS::PropertyKey key() const { return key_; }
    uint64_t generation() const { return generation_; }

  private:
    JS::PropertyKey key_ = JS::PropertyKey::Void();
    uint64_t generation_ = 0;
};

// One script object held by C++: the box a Platform::Value carries and the anchor behind
// ScriptObject and ScriptFunction. While its environment lives, the environment traces the
// object (it stays alive and may move); Dispose releases it and the box reads as dead from then
// on. An environment hands out one box per object at a time, so two conversions of the same
// object have the same identity.
class ScriptObjectBox final : public BoxedObject,
                              public std::enable_shared_from_this<ScriptObjectBox> {
  public:
    ~ScriptObjectBox() override;
    ScriptObjectBox(const ScriptObjectBox&) = delete;
    ScriptObjectBox& operator=(const ScriptObjectBox&) = delete;

    std::string typeName() const override;  // "script object" or "script function"

    // False once the environment has been disposed.
    bool alive() const { return core_ != nullptr; }
    bool callable() const { return callable_; }
    uint64_t generation() const { return generation_; }
    // The object's identity within its environment: the same object always has the same id.
    uint64_t objectId() const { return objectId_; }

    // The environment; throws ScriptError("script environment has been disposed") when it is gone.
    EnvCore& core() const {
        if (!core_) {
            ThrowDisposed();
        }
        return *core_;
    }
    // The object (same check). A bare pointer: root it before anything that can collect.
    JSObject* object() const {
        if (!core_) {
            ThrowDisposed();
        }
        return object_;
    }

  private:
    friend class EnvCore;
    ScriptObjectBox(EnvCore* core, JSObject* object, uint64_t generation, uint64_t objectId,
                    bool callable);

    JS::Heap<JSObject*> object_;
    EnvCore* core_;
    uint64_t generation_;
    uint64_t objectId_;
    bool callable_;
    ScriptObjectBox* prev_ = nullptr;  // the environment's list of live boxes
    ScriptObjectBox* next_ = nullptr;
};

// A C++ reference to a script object. Copies share one box; the object stays alive while any
// copy lives and its environment does. Every operation throws
// ScriptError("script environment has been disposed") once the environment is gone.
class ScriptObject {
  public:
    ScriptObject() = default;
    explicit ScriptObject(std::shared_ptr<ScriptObjectBox> box) : box_(std::move(box)) {}

    // The script object a Value carries, or an empty handle.
    static ScriptObject FromValue(const Value& value);

    // True when the handle refers to an object (alive or not).
    explicit operator bool() const { return static_cast<bool>(box_); }
    bool alive() const { return box_ && box_->alive(); }
    const std::shared_ptr<ScriptObjectBox>& box() const { return box_; }
    Value ToValue() const { return Value(std::shared_ptr<BoxedObject>(box_)); }

    // The environment; throws ScriptError when the handle is empty or its environment gone.
    EnvCore& core() const {
        if (!box_) [[unlikely]] {
            ThrowEmpty();
        }
        return box_->core();
    }

    // Property reads and writes through the Value conversions; failures throw ScriptError.
    Value Get(std::string_view name) const;
    Value Get(const PropertyId& id) const;
    void Set(std::string_view name, const Value& value) const;
    void Set(const PropertyId& id, const Value& value) const;

    bool operator==(const ScriptObject& other) const { return box_ == other.box_; }

  protected:
    std::shared_ptr<ScriptObjectBox> box_;

  private:
    [[noreturn]] static void ThrowEmpty();
};

// A C++ reference to a script function. Call and As are defined in platform/js/call.h.
class ScriptFunction : public ScriptObject {
  public:
    ScriptFunction() = default;
    // `box` must hold a callable object.
    explicit ScriptFunction(std::shared_ptr<ScriptObjectBox> box);

    // The script function a Value carries, or an empty handle (also for non-callable objects).
    static ScriptFunction FromValue(const Value& value);

    // Calls the function with `this` undefined; arguments and result cross through Convert<T>.
    // A script exception becomes ScriptError with the script's message and stack.
    template <class R = Value, class... A>
    R Call(const A&... args) const;

    // A Platform::Function calling this function. Its identity is (environment generation,
    // object id): every conversion of the same script function compares equal, so a delegate
    // can remove it.
    template <class Sig>
    Function<Sig> As() const;

    CallableId callableId() const;
};

// The identity tag of script functions in CallableId::target.
const void* ScriptCallableTag();

}  // namespace Platform::Js
