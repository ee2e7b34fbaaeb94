#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace Platform::Js {

class EnvCore;

// How engine objects (Platform::Object and boxed plain C++ objects) cross into scripts and back.
// The generated wrapper layer installs one per environment (Env::SetObjectBridge). Without one
// such values cannot cross: the conversion fails with a TypeError naming the type. The bridge
// is destroyed after its context, so finalizers of its wrappers may still reach it.
class ObjectBridge {
  public:
    virtual ~ObjectBridge() = default;
    // Traces the script objects it keeps (JS::Heap fields); called by the environment's tracer.
    virtual void Trace(JSTracer*) {}
    // The environment is going: clear every JS::Heap field now, while the context lives.
    virtual void OnDispose() {}
    // The start of each tick, before the queued Promise jobs run: work the bridge deferred to a
    // safe moment (settling promises of tasks that ended meanwhile) runs here.
    virtual void OnTick() {}
    // The wrapper of `object`; false with a pending exception on failure.
    virtual bool ToScript(EnvCore& core, Object& object, JS::MutableHandleValue out) = 0;
    virtual bool ToScript(EnvCore& core, const std::shared_ptr<BoxedObject>& object,
                          JS::MutableHandleValue out) = 0;
    // When `object` wraps an engine value, stores it in `out` and returns true; false means
    // `object` is a plain script object.
    virtual bool FromScript(EnvCore& core, JS::HandleObject object, Value& out) = 0;
};

// The class objects (constructor with prototype) of wrapped types, one table per environment.
// A type is registered when the environment is created and built the first time a script
// needs it; the built object lives as long as the environment.
class ClassTable {
  public:
    // Builds the class object; returns nullptr with a pending exception on failure.
    using Builder = std::function<JSObject*(EnvCore&)>;

    explicit ClassTable(EnvCore& core) : core_(core) {}

    // Registers (or replaces) the builder of `type`; a class already built stays.
    void Register(std::type_index type, Builder builder);
    bool IsRegistered(std::type_index type) const { return entries_.count(type) != 0; }
    bool IsBuilt(std::type_index type) const;
    // The class object of `type`, built on first use. nullptr without a pending exception when
    // the type is not registered, with one when building failed (the next call tries again).
    JSObject* Get(std::type_index type);

    void Trace(JSTracer* trc);
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        Builder builder;
        JS::Heap<JSObject*> object;
    };

    EnvCore& core_;
    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace Platform::Js
