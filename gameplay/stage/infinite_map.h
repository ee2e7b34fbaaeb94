#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/assets/asset_reference.h"
#include "platform/camera/camera.h"
#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace GamePlay::Func {

// Endless ground: nine copies of one tile template, a centre tile and its eight neighbours,
// that follow the main camera. Every checkInterval seconds of game time the tile under the
// camera becomes the centre and the others are laid around it again.
class InfiniteMap : public Platform::Component {
  public:
    // Seconds of game time between checks; 0 or less: no checks.
    float checkInterval = 1;
    // The main camera when the component was created.
    Platform::Ref<Platform::Camera> mainCamera;
    // Neighbour directions: up, down, left, right, up-right, down-left, up-left, down-right.
    std::vector<glm::vec2> mapOffsetSign{glm::vec2(0, 1),  glm::vec2(0, -1), glm::vec2(-1, 0),
                                         glm::vec2(1, 0),  glm::vec2(1, 1),  glm::vec2(-1, -1),
                                         glm::vec2(-1, 1), glm::vec2(1, -1)};
    // The nine tile objects by instantiation index; empty until SetTile's tiles arrive.
    std::vector<Platform::Ref<Platform::Entity>> tiles;
    // The size of one tile (from the first tile's BoundsDefine); its centre is scratch.
    Platform::Bounds bounds;
    // The neighbours' offsets (tile size times mapOffsetSign); the ninth entry is (0, 0).
    std::vector<glm::vec2> mapOffset;
    // Scratch: the positions handed out by the layout.
    std::deque<glm::vec2> queuePos;
    // The camera's x and y at the last check.
    glm::vec2 camera2DPos{0};
    // The centre tile's local x and y at the last layout.
    glm::vec2 centerPos{0};

    // The centre tile; setting one lays the other tiles around it.
    QUORVEL_PROPERTY Platform::Entity* centerTile() const { return _centerTile.get(); }
    void setCenterTile(Platform::Entity* tile);

    // Drops the current ground and builds it anew from nine instances of `templateTile`, put
    // under this object. `host` is not used. The returned task ends once the ground is laid
    // (nobody needs to await it); it fails when the template has no BoundsDefine on its root
    // or an instance fails, leaving the tiles that arrived and no centre.
    Platform::Task<void> SetTile(Platform::AssetReference templateTile, Platform::Component* host);

    // Takes the main camera and starts the repeating check.
    void OnCreate() override;

    // One check (the repeating call runs it): when the camera left the centre tile, the tile
    // under it becomes the centre. When no tile lies under it (a jump of more than one tile),
    // the centre tile moves onto the tile cell under the camera so the ground is never lost.
    QUORVEL_HIDDEN void Check();

  private:
    static Platform::Task<void> BuildTiles(Platform::Ref<InfiniteMap> self,
                                           Platform::AssetReference templateTile);
    void Layout();
    void ComputeOffsets();
    bool UnderCamera(const Platform::Entity& tile, glm::vec2 camera);
    void RecentreOn(glm::vec2 camera);

    Platform::Ref<Platform::Entity> _centerTile;
};

}  // namespace GamePlay::Func
