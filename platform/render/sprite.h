#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/ref.h"
#include "platform/render/texture2d.h"

namespace Platform {

// A part of a texture drawn as one picture. Immutable. Whoever loads a sprite owns it;
// renderers refer to it through Ref<Sprite>.
class Sprite : public Object {
  public:
    // `rect`: the part of `texture`, in pixels from its bottom-left corner. `pivot`: the point
    // the sprite is placed by, as a fraction of `rect` ((0.5, 0.5) is its centre).
    Sprite(std::string name, Ref<Texture2D> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f})
        : texture_(texture), rect_(rect), pivot_(pivot) {
        setName(std::move(name));
    }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The texture, or nothing once it was destroyed.
    Ref<Texture2D> texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }

  private:
    Ref<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_;
};

}  // namespace Platform
