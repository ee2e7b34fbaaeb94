#pragma once

#include <glm/vec2.hpp>

#include "common/joystick/joystick.h"

// The base stays where it was placed.
class FixedJoystick : public Joystick {};

// The base moves to each touch point and is shown; nothing hides it again.
class FloatingJoystick : public Joystick {
  public:
    void OnPointerDown(Platform::UI::PointerEventData& eventData) override;
};

// The base is hidden until touched, moves to each touch point, follows a finger that pulls
// beyond moveThreshold radii, and hides on release.
class DynamicJoystick : public Joystick {
  public:
    float moveThreshold = 1;

    // Setting stores the absolute value.
    QUORVEL_PROPERTY float MoveThreshold() const { return moveThreshold; }
    void setMoveThreshold(float value);

    void OnStart() override;
    void OnPointerDown(Platform::UI::PointerEventData& eventData) override;
    void OnPointerUp(Platform::UI::PointerEventData& eventData) override;

  protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                     Platform::Camera* camera) override;
};

enum class JoystickType { Floating = 0, Fixed = 1, Dynamic = 2 };

// Fixed, floating (moves to a touch while free) or dynamic (also follows the finger) by
// joystickType.
class VariableJoystick : public Joystick {
  public:
    float moveThreshold = 1;
    JoystickType joystickType = JoystickType::Fixed;
    glm::vec2 fixedPosition{0};

    QUORVEL_PROPERTY float MoveThreshold() const { return moveThreshold; }
    void setMoveThreshold(float value);
    // Stores the type.
    void SetMode(JoystickType type) { joystickType = type; }
    // The base's anchored position.
    QUORVEL_PROPERTY glm::vec2 JoyStickPos() const;
    void setJoyStickPos(glm::vec2 position);

    void OnStart() override;
    void OnPointerDown(Platform::UI::PointerEventData& eventData) override;

  protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                     Platform::Camera* camera) override;
};
