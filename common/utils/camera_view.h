#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/camera/camera.h"
#include "platform/core/bounds.h"
#include "platform/core/rect.h"
#include "platform/reflect/markers.h"

namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// The world box between the world points of the screen points (0, 0, 0) and (viewSize.x,
// viewSize.y, 0): centred at their midpoint with z 0, size (dx, dy, 0). `viewSize` in pixels.
Platform::Bounds GetCameraViewWorldBounds(const Platform::Camera& camera,
                                          const glm::vec2& viewSize);

// (0, 0, screen width, screen height) in pixels of the current world's Screen, read while the
// cached rectangle is all zeros (no world: zeros, read again next time), then kept for the run.
const Platform::Rect& screenRect();
// Forgets the cached screen rectangle, so the next read takes the screen again; for tests.
void ResetScreenRect();

// Whether `camera`'s screen point of `pos` lies in screenRect(), left and bottom edges inside,
// right and top edges outside. False without a camera.
bool CheckObjectInCamera(const Platform::Camera* camera, const glm::vec3& pos);

}  // namespace Common::Utils
