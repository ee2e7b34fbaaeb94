#pragma once

#include <glm/vec2.hpp>

#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/render/color.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

// Which axes the stick reads.
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

// An on-screen stick on a UI rectangle inside a canvas: the pointer that holds it gives an
// input of length at most 1, a snapped direction and a speed rate. It takes the UI's pointer
// down, drag and up events; while one pointer holds it, other pointers are ignored.
class Joystick : public Platform::Component,
                 public Platform::UI::IPointerDownHandler,
                 public Platform::UI::IDragHandler,
                 public Platform::UI::IPointerUpHandler {
  public:
    // How far the handle travels, as a share of the background's radius.
    float handleRange = 1;
    // Input lengths at or below it read as no input.
    float deadZone = 0;
    ::AxisOptions axisOptions = ::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Platform::Ref<Platform::UI::RectTransform> background;
    Platform::Ref<Platform::UI::RectTransform> handle;
    bool showTension = false;
    Platform::Color tensionColorNone{1, 1, 1, 1};
    Platform::Color tensionColorMid{1, 1, 1, 1};
    Platform::Color tensionColorFull{1, 1, 1, 1};
    // Degrees added to the tension accent's angle.
    float rotationOffset = 0;
    // The speed rate ramps from 0.5 at tensionDeadZone to 1 at fullSpeedThreshold.
    float tensionDeadZone = 0;
    float fullSpeedThreshold = 0.3f;
    Platform::Ref<Platform::UI::Image> TensionAccents;
    Platform::Ref<Platform::UI::RectTransform> baseRect;
    Platform::Ref<Platform::UI::Canvas> canvas;
    Platform::Ref<Platform::Camera> cam;
    // The stick's value, of length at most 1.
    glm::vec2 input{0};
    bool isLeaveStick = true;
    int pointerId = 0;

    // input.x, snapped to -1, 0 or 1 when snapX is set; Vertical likewise with snapY.
    QUORVEL_PROPERTY float Horizontal() const;
    QUORVEL_PROPERTY float Vertical() const;
    QUORVEL_PROPERTY glm::vec2 Direction() const;
    // 1 above fullSpeedThreshold, else the ramp from 0.5 at tensionDeadZone (no lower clamp);
    // an empty ramp (both bounds equal) reads 0.5 up to the threshold.
    QUORVEL_PROPERTY float SpeedRate() const;
    // Setting stores the absolute value.
    QUORVEL_PROPERTY float HandleRange() const { return handleRange; }
    void setHandleRange(float value);
    QUORVEL_PROPERTY float DeadZone() const { return deadZone; }
    void setDeadZone(float value);
    QUORVEL_PROPERTY ::AxisOptions AxisOptions() const { return axisOptions; }
    void setAxisOptions(::AxisOptions value) { axisOptions = value; }
    QUORVEL_PROPERTY bool SnapX() const { return snapX; }
    void setSnapX(bool value) { snapX = value; }
    QUORVEL_PROPERTY bool SnapY() const { return snapY; }
    void setSnapY(bool value) { snapY = value; }

    // With showTension set, replaces the None and Full colours.
    void UpdateTensionColors(Platform::Color none, Platform::Color full);

    void OnDrag(Platform::UI::PointerEventData& eventData) override;
    // Normalises the settings, finds the canvas (logs an error without one) and centres the
    // handle.
    void OnStart() override;
    void OnPointerDown(Platform::UI::PointerEventData& eventData) override;
    void OnPointerUp(Platform::UI::PointerEventData& eventData) override;

  protected:
    // Clamps the input to length 1 above the dead zone and zeroes it inside; then the
    // tension display.
    virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                             Platform::Camera* camera);
    // A screen point in the background's anchored coordinates inside baseRect; zero when it
    // cannot be converted.
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition);
    // The base follows a finger that pulls beyond `threshold` radii.
    void DragBaseAlong(float magnitude, glm::vec2 normalised, glm::vec2 radius, float threshold);

  private:
    float SnapFloat(float value, ::AxisOptions snapAxis) const;
    Platform::Camera* EventCamera();
    void UpdateTension();
    void ResetTension();
};
