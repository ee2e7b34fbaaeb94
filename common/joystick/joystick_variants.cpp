/*
 * Stick variants that differ in where the base sits and when it shows. On a press, a base that
 * moves is placed first and the event then goes to Joystick, which measures the pointer from the
 * new position. Variants that follow the finger do so in HandleInput, which Joystick's drag path
 * calls, before the shared dead zone and clamp apply.
 */
#include "common/joystick/joystick_variants.h"

#include <cmath>

#include "platform/core/entity.h"
#include "platform/ui/rect_transform.h"

using Platform::UI::PointerEventData;

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
    if (background) {
        // OnStart centres the background's pivot, so the base lands centred under the finger and
        // the press starts near zero input.
        background->setAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        background->entity().SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::setMoveThreshold(float value) {
    moveThreshold = std::abs(value);
}

void DynamicJoystick::OnStart() {
    setMoveThreshold(moveThreshold);
    Joystick::OnStart();
    if (background) {
        background->entity().SetActive(false);
    }
}

void DynamicJoystick::OnPointerDown(PointerEventData& eventData) {
    if (background) {
        background->setAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        background->entity().SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(PointerEventData& eventData) {
    if (background) {
        background->entity().SetActive(false);
    }
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                                  Platform::Camera* camera) {
    // The magnitude arrives before the clamp to 1, so a pull beyond one radius can still exceed
    // the threshold here.
    DragBaseAlong(magnitude, normalised, radius, moveThreshold);
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}

void VariableJoystick::setMoveThreshold(float value) {
    moveThreshold = std::abs(value);
}

glm::vec2 VariableJoystick::JoyStickPos() const {
    return background ? background->anchoredPosition() : glm::vec2(0);
}

void VariableJoystick::setJoyStickPos(glm::vec2 position) {
    if (background) {
        background->setAnchoredPosition(position);
    }
}

void VariableJoystick::OnStart() {
    Joystick::OnStart();
    if (background) {
        background->entity().SetActive(true);
    }
}

void VariableJoystick::OnPointerDown(PointerEventData& eventData) {
    // isLeaveStick must be tested before the base call, which clears it. Without the test a second
    // finger would move the base under the one holding it.
    if (joystickType != JoystickType::Fixed && isLeaveStick && background) {
        background->setAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    }
    Joystick::OnPointerDown(eventData);
}

void VariableJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                                   Platform::Camera* camera) {
    if (joystickType == JoystickType::Dynamic) {
        DragBaseAlong(magnitude, normalised, radius, moveThreshold);
    }
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}
