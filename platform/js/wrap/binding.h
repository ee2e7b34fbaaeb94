#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/js/class_table.h"
#include "platform/js/env_core.h"
#include "platform/js/wrap/containers.h"
#include "platform/js/wrap/identity.h"
#include "platform/js/wrap/instances.h"
#include "platform/js/wrap/namespaces.h"
#include "platform/js/wrap/promises.h"
#include "platform/js/wrap/shapes.h"
#include "platform/js/wrap/vectors.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/value_io.h"

namespace Platform::Js::Wrap {

// Per-operation data a member's native function finds in its reserved slot; the binding keeps
// it for the environment's life.
struct MemberData {
    virtual ~MemberData() = default;
};

// The wrapper layer of one environment: the ObjectBridge BindRegistry installs. It knows the
// registry, builds class objects on first use, keeps one wrapper per C++ thing (IdentityTable)
// and owns the per-environment state of vectors, live containers, promises and delegate
// shapes. Everything it holds in the heap is traced by the environment's tracer or swept as a
// weak pointer, and cleared on dispose. What a collected wrapper owned is released at the start
// of the next tick, never inside the collection.
class Binding final : public ObjectBridge {
  public:
    Binding(EnvCore& core, const Reflect::Registry& registry);
    ~Binding() override;
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    // The binding installed in `core`, or nullptr.
    static Binding* Of(EnvCore& core);

    EnvCore& core() const { return core_; }
    const Reflect::Registry& registry() const { return registry_; }

    // --- types
    // Classes and structs are wrapped; enums (plain numbers) and "cfg." types are not.
    static bool IsWrapped(const Reflect::TypeInfo& type);
    // One lazy ClassTable entry per wrapped type, and the global `native` (also
    // require('native')). Throws ScriptError on failure.
    void Install();
    // The class object of a wrapped type, built (with its bases) on first use; nullptr with a
    // pending exception on failure.
    JSObject* ClassObject(const Reflect::TypeInfo& type);
    // The prototype of a wrapped type's instances (builds its class); nullptr with a pending
    // exception on failure.
    JSObject* Prototype(const Reflect::TypeInfo& type);
    // Called by the class builder once the class object of `type` exists.
    void SetPrototype(const Reflect::TypeInfo& type, JSObject* prototype);

    // --- wrapping (each throws ScriptError on failure)
    // The wrapper of an instance a C++ sink received (see Reflect::Lifetime): engine objects
    // keep one wrapper each; value types are copied; other borrowed instances keep one wrapper
    // per address and type and, with an `anchor`, live by it.
    void WrapInstance(void* instance, const Reflect::TypeRef& type, Reflect::Lifetime lifetime,
                      const Anchor* anchor, JS::MutableHandleValue out);
    void WrapShared(std::shared_ptr<void> instance, const Reflect::TypeRef& type,
                    JS::MutableHandleValue out);
    // An engine object's one wrapper, of its own type when that is wrapped, else of `declared`
    // (the type it was handed out as), else of Platform::Object.
    void WrapObject(Object& object, const Reflect::TypeInfo* declared, JS::MutableHandleValue out);

    // --- per-environment parts
    Vectors& vectors() { return vectors_; }
    Containers& containers() { return containers_; }
    PromiseTable& promises() { return promises_; }
    ShapeTable& shapes() { return shapes_; }
    IdentityTable& identities() { return identities_; }
    // Keeps `data` for the environment's life and returns it.
    template <class T>
    T& Keep(std::unique_ptr<T> data) {
        T& kept = *data;
        members_.push_back(std::move(data));
        return kept;
    }

    // --- ObjectBridge
    void Trace(JSTracer* trc) override;
    void OnDispose() override;
    void OnTick() override;
    bool ToScript(EnvCore& core, Object& object, JS::MutableHandleValue out) override;
    bool ToScript(EnvCore& core, const std::shared_ptr<BoxedObject>& object,
                  JS::MutableHandleValue out) override;
    bool FromScript(EnvCore& core, JS::HandleObject object, Value& out) override;

  private:
    static void Sweep(JSTracer* trc, void* data);
    // A wrapper over `record`, with the class of its type (or the opaque prototype).
    JSObject* NewWrapper(std::unique_ptr<InstanceRecord> record, JS::HandleObject anchor);
    JSObject* OpaquePrototype();
    // A wrapper known at `address` of `info` or a type derived from it (of the tag `kind` when
    // `info` is null). Never one whose engine object was destroyed or, for a part of `anchor`,
    // one reached through another engine object: the memory holds something else now.
    JSObject* KnownInstance(const void* address, const Reflect::TypeInfo* info, const void* kind,
                            const Anchor* anchor);
    const Reflect::TypeInfo* WrappedTypeOf(const std::type_info& type) const;

    EnvCore& core_;
    const Reflect::Registry& registry_;
    NamespaceTree namespaces_;
    IdentityTable identities_;
    Vectors vectors_;
    Containers containers_;
    PromiseTable promises_;
    ShapeTable shapes_;
    std::unordered_map<const Reflect::TypeInfo*, JS::Heap<JSObject*>> prototypes_;
    JS::Heap<JSObject*> opaquePrototype_;
    std::vector<std::unique_ptr<MemberData>> members_;
    // What collected wrappers owned, released at the next tick (or when the binding goes).
    std::vector<std::shared_ptr<void>> released_;
};

}  // namespace Platform::Js::Wrap
