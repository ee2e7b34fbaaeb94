#pragma once

#include "platform/core/frame_system.h"

namespace Platform {

// The pixel size of the screen (window or device) that one World draws to
// (`world.GetSystem<Screen>()`). The runner sets it; headless runs and tests keep 1920 × 1080.
class Screen : public FrameSystem {
  public:
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    // Pixels; a size below 1 becomes 1.
    void SetSize(int width, int height) {
        width_ = width > 1 ? width : 1;
        height_ = height > 1 ? height : 1;
    }
    // Width divided by height.
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  private:
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace Platform
