/*
 * Moves one horizontal offset of a UI rectangle every update and resets it after a set travel.
 */
#include "gameplay/stage/rolling_bg.h"

#include <cmath>

#include "platform/core/entity.h"

namespace GamePlay::Func {

void RollingBg::OnCreate() {
    rectTransform = entity().GetComponent<Platform::UI::RectTransform>();
}

void RollingBg::OnUpdate(float deltaTime) {
    Platform::UI::RectTransform* rect = rectTransform.get();
    if (!rect) {
        return;
    }
    const bool rightEdge = speed < 0;
    glm::vec2 offset = rightEdge ? rect->offsetMax() : rect->offsetMin();
    offset.x -= speed * deltaTime;
    // The overshoot is dropped, not carried over: with a distance of 100, an offset of -100.4
    // becomes 0, not -0.4.
    if (std::abs(offset.x) >= distance) {
        offset.x = 0;
    }
    if (rightEdge) {
        rect->setOffsetMax(offset);
    } else {
        rect->setOffsetMin(offset);
    }
}

}  // namespace GamePlay::Func
