#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <string_view>

#include "platform/js/wrap/instances.h"
#include "platform/reflect/type_ref.h"

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

class Binding;

// Live wrappers of the lists and maps that objects hold as fields: they act on the C++
// container itself, through its TypeRef's ListOps / MapOps, for as long as the object holding
// it lives (and keep a script-owned holder alive). Touching one whose engine object was
// destroyed throws "object has been destroyed".
//   list: length, count, get(i), set(i, v), add(v), remove(v) (the first element === v; true
//         when one was removed), removeAt(i), clear(), iteration (over a snapshot)
//   map:  count, get(k) (undefined when absent), set(k, v), add(k, v) (throws when present),
//         has(k), remove(k), clear(), iteration over [key, value] (over a snapshot)
// A fixed-size list (std::array) has no add, remove, removeAt or clear.
class Containers {
  public:
    struct Live {
        void* address = nullptr;
        const Reflect::TypeRef* type = nullptr;
        std::string_view name;  // the field's, for messages
    };

    explicit Containers(Binding& binding) : binding_(binding) {}

    // The live wrapper of the container at `address` (a list or map `type` with live access),
    // one per container while it lives, into `out`. `name` must outlive the environment.
    // Throws ScriptError on failure.
    void Wrap(void* address, const Reflect::TypeRef& type, std::string_view name,
              const Anchor& anchor, JS::MutableHandleValue out);
    // True when `object` is a live wrapper; `out` gets its container. Throws
    // ObjectDestroyedError when the object holding the container was destroyed.
    static bool Find(JSObject* object, Live& out);

    void Trace(JSTracer* trc);
    void Clear();

  private:
    JSObject* Prototype(bool map);

    Binding& binding_;
    JS::Heap<JSObject*> listPrototype_;
    JS::Heap<JSObject*> mapPrototype_;
};

}  // namespace Platform::Js::Wrap
