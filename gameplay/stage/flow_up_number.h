#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/tasks/task.h"

namespace GamePlay::Func {

// The battle's floating numbers (`Env.flowUpNumber`): each number is a pooled instance of
// `asset`, at most 100 alive at once, scattered around the point it is shown at and put under
// this object.
class FlowUpNumber : public Platform::Component {
  public:
    // Live numbers at most; a number asked for beyond them is dropped.
    static constexpr int kLimit = 100;

    // The number template (its root carries a FlowUpNumberItem).
    Platform::AssetReference asset;
    // Half-widths of the uniform scatter, world units.
    float ranRangeX = 0;
    float ranRangeY = 0;

    // Shows `text` in `color` near the world point `pos` (x and y scattered, z as the pooled
    // object arrives), playing the critical clip when `crit`. Completes once the number is up,
    // or with nothing done when 100 are alive or this component is gone by then. A failed
    // template load fails the task.
    Platform::Task<void> AddNumber(glm::vec3 pos, std::string text, Platform::Color color,
                                   bool crit);
};

}  // namespace GamePlay::Func
