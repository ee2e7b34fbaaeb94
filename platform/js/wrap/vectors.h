#pragma once

#include <js/TracingAPI.h>
#include <jsapi.h>

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace Platform::Js {
class EnvCore;
}

namespace Platform::Js::Wrap {

// The value objects of glm vectors: `Vector2`, `Vector3` and `Vector4` (a quaternion crosses as
// a Vector4 of x, y, z, w), reached as `native.Platform.Vector2` ... Each crossing makes a new
// object; its components are the accessors x, y (z, w), and `new Vector3(x, y, z)` makes one
// (missing components are 0). A vector of any size is accepted where another size is expected:
// missing components read as 0, extra ones are dropped.
class Vectors {
  public:
    static constexpr std::array<std::string_view, 3> kNames = {"Vector2", "Vector3", "Vector4"};

    // True when `object` is a vector; `out` gets its components (missing ones 0).
    static bool Read(JSObject* object, glm::vec4& out);
    // A new vector of `dimension` (2 to 4) components into `out`; throws ScriptError.
    void Write(EnvCore& core, const glm::vec4& value, int dimension, JS::MutableHandleValue out);
    // The class object of `dimension`, built on first use; nullptr with a pending exception.
    JSObject* ClassObject(EnvCore& core, int dimension);

    void Trace(JSTracer* trc);
    void Clear();

  private:
    bool Build(EnvCore& core, int dimension);

    std::array<JS::Heap<JSObject*>, 3> classes_;
    std::array<JS::Heap<JSObject*>, 3> prototypes_;
};

}  // namespace Platform::Js::Wrap
