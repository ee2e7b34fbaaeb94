#pragma once

#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace Platform::UI {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// A UI image: a sprite in its colour; a Filled image shows fillAmount of it.
class Image : public Graphic {
  public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The shown share, 0 to 1; setting clamps, NaN counts as 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace Platform::UI
