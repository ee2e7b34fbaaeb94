#pragma once

#include <vector>

#include "common/object_pool/template_pool.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace Common::UI {

// A segmented gauge: one cell per `min` of the value, separators between the cells (every
// `split`-th one tall) and `empty` standing for the last, partly filled cell.
class ProgressGrid : public Platform::Component {
  public:
    // The most separators a gauge shows; a larger value shows this many and logs a warning.
    static constexpr int kMaxLines = 1000;

    // Read and written through val.
    float _val = 10;
    // The value of one cell; at or below 0 the gauge shows no separators and logs an error.
    int min = 1;
    // Every how many separators one is tall; 0: none is.
    int split = 10;
    Platform::Ref<Platform::UI::RectTransform> layout;
    Platform::Ref<Platform::UI::RectTransform> empty;
    Platform::Ref<Common::ObjectPool::TemplatePool> pool;
    // The separators shown, in order.
    std::vector<Platform::Ref<Platform::Entity>> lines;

    float val() const { return _val; }
    // Stores the value (a non-finite one as 0) and rebuilds the gauge.
    void setVal(float value);
};

}  // namespace Common::UI
