#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/reflect/markers.h"

namespace Platform {

// An orthographic camera. It looks along its transform's forward axis (+z unrotated), with the
// view centred on the transform's world position and turned with its rotation (scale is
// ignored). The view is 2 × orthographicSize world units high and aspect() times that wide.
//
// Points (x and y as below; z always the distance in world units in front of the camera, along
// its forward axis):
// - screen: pixels of the world's Screen, from its bottom-left corner, x right and y up;
// - viewport: fractions of the view, (0, 0) bottom-left to (1, 1) top-right.
// Points outside the view map outside those ranges; the conversions are exact inverses.
class Camera : public Component {
  public:
    // The tag that marks the main camera.
    QUORVEL_HIDDEN static constexpr const char* kMainTag = "MainCamera";

    // Half the view height, world units.
    float orthographicSize = 5;

    // The first running camera (creation order) tagged kMainTag in `world`, or nullptr.
    static Camera* main(World& world);
    // The same in World::Current(); nullptr without a world.
    static Camera* main();

    // The Screen's width / height.
    float aspect() const;
    // Width and height of the view, world units.
    glm::vec2 viewSize() const;

    // Conversions between world, viewport and screen points, as described above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& point) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& point) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
};

}  // namespace Platform
