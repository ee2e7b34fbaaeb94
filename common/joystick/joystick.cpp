/*
 * Turns pointer events into an input vector, a handle position and a tension display. A press
 * claims the stick for one pointer and runs the drag path at once. Each accepted drag measures the
 * pointer's offset from the background in radii, drops a locked axis, passes the result through
 * the virtual HandleInput and then places the handle. Release zeroes the input and frees the
 * stick. The direction and speed getters work from the stored input, so they keep the last drag's
 * value until another event arrives. OnStart comes first, as it finds the canvas without which
 * drags are ignored.
 */
#include "common/joystick/joystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_utility.h"

using Platform::UI::PointerEventData;

namespace {

constexpr float kPi = 3.14159265358979f;

// Gives zero for lengths up to 1e-5, where a division could yield NaN or a meaningless direction.
glm::vec2 Normalised(glm::vec2 v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec2(0);
}

// The angle between two vectors in degrees, 0 to 180; 0 when either is about zero.
float AngleBetween(glm::vec2 a, glm::vec2 b) {
    float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) {
        return 0;
    }
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; hence
    // the clamp.
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * 180 / kPi;
}

// `value` divided by `by`; 0 where `by` is 0.
float SafeDivide(float value, float by) {
    return by != 0 ? value / by : 0.0f;
}

}  // namespace

float Joystick::SnapFloat(float value, ::AxisOptions snapAxis) const {
    if (value == 0) {
        return value;
    }
    float sign = value > 0 ? 1.0f : -1.0f;
    // With a single axis in use there is no diagonal to judge, so any non-zero value snaps to
    // full.
    if (axisOptions != ::AxisOptions::Both) {
        return sign;
    }
    // The angle is taken from straight up over the whole input, so x and y are snapped from the
    // same reading. Each axis reads 0 within 22.5 degrees of the other axis. Input (0.3, 0.9) lies
    // about 18 degrees from up and snaps to (0, 1); (0.5, 0.5) lies at 45 and snaps to (1, 1).
    float angle = AngleBetween(input, {0, 1});
    if (snapAxis == ::AxisOptions::Horizontal) {
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input.x, ::AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input.y, ::AxisOptions::Vertical) : input.y;
}

glm::vec2 Joystick::Direction() const {
    return {Horizontal(), Vertical()};
}

// With the default bounds 0 and 0.3, a length of 0.15 gives 0.75. A stick at rest gives 0.5, so
// the rate alone does not tell whether the stick is held.
float Joystick::SpeedRate() const {
    float m = glm::length(input);
    if (m > fullSpeedThreshold) {
        return 1;
    }
    float ramp = fullSpeedThreshold - tensionDeadZone;
    if (ramp == 0) {
        return 0.5f;  // an empty ramp: no division by zero
    }
    return 0.5f + 0.5f * (m - tensionDeadZone) / ramp;
}

void Joystick::setHandleRange(float value) {
    handleRange = std::abs(value);
}

void Joystick::setDeadZone(float value) {
    deadZone = std::abs(value);
}

void Joystick::UpdateTensionColors(Platform::Color none, Platform::Color full) {
    if (showTension) {
        tensionColorNone = none;
        tensionColorFull = full;
    }
}

Platform::Camera* Joystick::EventCamera() {
    Platform::UI::Canvas* c = canvas.get();
    // Looked up again on every call, so a change of the canvas's render mode or camera counts from
    // the next event.
    cam = c && c->renderMode == Platform::UI::RenderMode::ScreenSpaceCamera ? c->worldCamera
                                                                            : nullptr;
    return cam.get();
}

void Joystick::OnStart() {
    // The fields are public and may have been set without the setters; passing them through here
    // turns a negative value positive.
    setHandleRange(handleRange);
    setDeadZone(deadZone);
    baseRect = entity().GetComponent<Platform::UI::RectTransform>();
    canvas = entity().GetComponentInParent<Platform::UI::Canvas>();
    if (!canvas) {
        Platform::Log::Error("The Joystick is not placed inside a canvas");
    }
    const glm::vec2 centre(0.5f);
    if (background) {
        background->pivot = centre;
    }
    if (handle) {
        handle->anchorMin = handle->anchorMax = handle->pivot = centre;
        handle->setAnchoredPosition({0, 0});
    }
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (!isLeaveStick) {
        return;
    }
    // The claim must be complete before OnDrag runs, because OnDrag rejects a free stick and any
    // pointer other than pointerId.
    isLeaveStick = false;
    pointerId = eventData.pointerId;
    OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (isLeaveStick || eventData.pointerId != pointerId || !background || !canvas) {
        return;
    }
    Platform::Camera* camera = EventCamera();
    glm::vec2 position =
        Platform::UI::RectUtility::WorldToScreenPoint(camera, background->transform().position());
    glm::vec2 radius = background->sizeDelta / 2.0f;
    // Pointer positions are in screen pixels while sizeDelta is in canvas units, so the scale
    // factor converts the radius. With a background 200 wide and a scale of 2 the radius is 200
    // pixels, and a pointer 100 pixels to the right gives an input of 0.5.
    glm::vec2 scaled = radius * canvas->scaleFactor();
    glm::vec2 offset = eventData.position - position;
    input = {SafeDivide(offset.x, scaled.x), SafeDivide(offset.y, scaled.y)};
    if (axisOptions == ::AxisOptions::Horizontal) {
        input.y = 0;
    } else if (axisOptions == ::AxisOptions::Vertical) {
        input.x = 0;
    }
    // Saved before HandleInput, which may zero the input; the handle's position still needs the
    // original.
    const glm::vec2 raw = input;
    HandleInput(glm::length(input), Normalised(input), radius, camera);
    // Inside the dead zone the knob still follows the finger while the input reads zero.
    glm::vec2 shown = glm::dot(input, input) < 1e-10f ? raw : input;
    if (handle) {
        handle->setAnchoredPosition(shown * radius * handleRange);
    }
}

void Joystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2, Platform::Camera*) {
    // The input is not rescaled outside the dead zone. With a dead zone of 0.2, length 0.2 becomes
    // 0, 0.6 stays 0.6 and 1.7 is cut to 1.
    if (magnitude > deadZone) {
        if (magnitude > 1) {
            input = normalised;
        }
    } else {
        input = {0, 0};
    }
    if (showTension) {
        UpdateTension();
    }
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (isLeaveStick || eventData.pointerId != pointerId) {
        return;
    }
    isLeaveStick = true;
    input = {0, 0};
    if (handle) {
        handle->setAnchoredPosition({0, 0});
    }
    if (showTension) {
        ResetTension();
    }
}

void Joystick::UpdateTension() {
    Platform::UI::Image* accent = TensionAccents.get();
    if (!accent) {
        Platform::Log::Error(
            "Vexmo Joystick\nThere are no tension accent images assigned. This could be "
            "happening for several reasons, but all of them should be fixable in the Vexmo "
            "Joystick inspector.");
        return;
    }
    float m = glm::length(input);
    if (m < tensionDeadZone) {
        accent->color = tensionColorNone;
    } else if (m < fullSpeedThreshold) {
        float span = 1 - tensionDeadZone;
        float t = span > 0 ? std::clamp((m - tensionDeadZone) / span, 0.0f, 1.0f) : 1.0f;
        accent->color = tensionColorNone + (tensionColorFull - tensionColorNone) * t;
    } else {
        accent->color = tensionColorFull;
    }
    // atan2 measures from the right, so taking off 90 makes up the zero angle: with no offset, up
    // gives 0 and right gives -90.
    float angle = std::atan2(input.y, input.x) * 180 / kPi + rotationOffset - 90;
    accent->transform().setLocalEulerAngles({0, 0, angle});
}

void Joystick::ResetTension() {
    if (Platform::UI::Image* accent = TensionAccents.get()) {
        accent->color = tensionColorNone;
        accent->transform().setLocalEulerAngles({0, 0, 0});
    }
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) {
    Platform::UI::RectTransform* area = baseRect.get();
    if (!area || !background) {
        return {0, 0};
    }
    auto local = Platform::UI::RectUtility::ScreenPointToLocalPointInRectangle(
        *area, screenPosition, EventCamera());
    if (!local) {
        return {0, 0};
    }
    glm::vec2 size = area->size();
    // Moves the origin from the area's pivot to the background's anchor. For a 400 by 200 area
    // with its pivot at the centre and anchorMax at (0, 0), the local point (0, 0) becomes (200,
    // 100).
    return *local - background->anchorMax * size + area->pivot * size;
}

void Joystick::DragBaseAlong(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                             float threshold) {
    if (magnitude > threshold && background) {
        // Moves the base by just the excess, in canvas units: magnitude 1.5 with threshold 1 and
        // radius 100 shifts it 50 along the pull, which leaves the finger one radius away.
        glm::vec2 difference = normalised * (magnitude - threshold) * radius;
        background->setAnchoredPosition(background->anchoredPosition() + difference);
    }
}
