/*
 * Gathers frames and unscaled time until at least one second has passed, then shows their quotient
 * and starts again.
 */
#include "common/func/show_fps.h"

#include <fmt/format.h>

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace Common::Func {

void ShowFps::OnCreate() {
    textFps = entity().GetComponent<Platform::UI::Label>();
}

void ShowFps::OnUpdate(float deltaTime) {
    (void)deltaTime;
    time += world().time().unscaledDeltaTime();
    ++frameCount;
    if (time < 1.0f) {
        return;
    }
    // Divides by the time really gathered: 30 frames in 1.2 seconds give 25.00.
    float fps = static_cast<float>(frameCount) / time;
    // Reset before the label check, so a missing label does not let the counts grow.
    time = 0;
    frameCount = 0;
    Platform::UI::Label* label = textFps.get();
    if (!label) {
        return;
    }
    label->text = fmt::format("FPS:{:.2f}", fps);
    if (fps >= 20) {
        label->color = {1, 1, 1, 1};
    } else if (fps > 15) {
        label->color = {1, 1, 0, 1};
    } else {
        label->color = {1, 0, 0, 1};
    }
}

}  // namespace Common::Func
