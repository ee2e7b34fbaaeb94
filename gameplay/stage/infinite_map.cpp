/*
 * Keeps a three by three block of ground tiles around the camera by moving existing tiles instead
 * of creating new ones. SetTile clears the old children and awaits nine instances, then derives
 * the neighbour offsets from the first tile and picks it as centre. From then on the repeating
 * Check compares the camera with the tiles' boxes and changes the centre, and each change of
 * centre runs the layout. Until a centre is set, both Check and the layout return early.
 */
#include "gameplay/stage/infinite_map.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/func/bounds_define.h"
#include "common/utils/transforms.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"
#include "platform/tasks/when_all.h"

namespace GamePlay::Func {
namespace {

constexpr size_t kTileCount = 9;

void DestroyChild(Platform::Transform& child) {
    child.entity().world().Destroy(&child.entity());
}

bool Contains(const Platform::Bounds& box, const glm::vec3& point) {
    glm::vec3 lo = box.min();
    glm::vec3 hi = box.max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

// Stores the tile under the index given at the call, so the order of arrival does not matter. The
// map is looked up again after the await because it may have been destroyed meanwhile.
Platform::Task<Platform::Ref<Platform::Entity>> AwaitTile(
    Platform::Ref<InfiniteMap> map, Platform::AssetHandle<Platform::Entity> handle, size_t index) {
    if (!handle.isValid()) {
        throw std::runtime_error("InfiniteMap: the tile template names nothing to instantiate");
    }
    Platform::Ref<Platform::Entity> tile = co_await handle.task();
    InfiniteMap* owner = map.get();
    if (owner && tile) {
        tile->transform().SetParent(&owner->transform(), false);
        tile->transform().setLocalPosition(glm::vec3(0));
        if (owner->tiles.size() < kTileCount) {
            owner->tiles.resize(kTileCount);
        }
        owner->tiles[index] = tile;
    }
    co_return tile;
}

}  // namespace

void InfiniteMap::setCenterTile(Platform::Entity* tile) {
    _centerTile = tile;
    Layout();
}

Platform::Task<void> InfiniteMap::SetTile(Platform::AssetReference templateTile,
                                          Platform::Component* host) {
    (void)host;
    // Without a centre, a Check that runs while the new tiles are arriving does nothing.
    setCenterTile(nullptr);
    Common::Utils::TraversalAllChild(transform(), &DestroyChild);
    return BuildTiles(Platform::Ref<InfiniteMap>(this), std::move(templateTile));
}

Platform::Task<void> InfiniteMap::BuildTiles(Platform::Ref<InfiniteMap> self,
                                             Platform::AssetReference templateTile) {
    std::vector<Platform::Task<Platform::Ref<Platform::Entity>>> arrivals;
    for (size_t i = 0; i < kTileCount; ++i) {
        arrivals.push_back(AwaitTile(self, templateTile.InstantiateAsync(), i));
    }
    co_await Platform::WhenAll(std::move(arrivals));
    if (InfiniteMap* map = self.get()) {
        // Must precede setCenterTile, whose layout reads mapOffset. If it throws, the task fails
        // and no centre is set.
        map->ComputeOffsets();
        map->setCenterTile(map->tiles.front().get());
    }
}

void InfiniteMap::OnCreate() {
    mainCamera = Platform::Camera::main(world());
    if (checkInterval > 0) {
        Platform::InvokeRepeating(*this, "Check", checkInterval, checkInterval,
                                  [this] { Check(); });
    }
}

void InfiniteMap::ComputeOffsets() {
    Platform::Entity* first = tiles.empty() ? nullptr : tiles.front().get();
    auto* define = first ? first->GetComponent<Common::Func::BoundsDefine>() : nullptr;
    if (!define) {
        throw std::runtime_error("InfiniteMap: the tile template has no BoundsDefine on its root");
    }
    bounds = define->bounds;
    mapOffset.assign(kTileCount, glm::vec2(0));
    for (size_t i = 0; i < mapOffsetSign.size() && i < kTileCount; ++i) {
        mapOffset[i] = glm::vec2(bounds.size.x, bounds.size.y) * mapOffsetSign[i];
    }
}

void InfiniteMap::Layout() {
    Platform::Entity* centre = _centerTile.get();
    if (!centre) {
        return;
    }
    centerPos = glm::vec2(centre->transform().localPosition());
    queuePos.clear();
    for (const glm::vec2& offset : mapOffset) {
        queuePos.push_back(centerPos + offset);
    }
    // The centre stays put and the others take the queued cells in index order. With size 10 and
    // the centre at (10, 0), the first other tile goes to (10, 10). Eight tiles use eight entries,
    // leaving the ninth, the centre's own cell, unused.
    for (const Platform::Ref<Platform::Entity>& ref : tiles) {
        Platform::Entity* tile = ref.get();
        if (!tile || tile == centre || queuePos.empty()) {
            continue;
        }
        tile->transform().setLocalPosition(glm::vec3(queuePos.front(), 0));
        queuePos.pop_front();
    }
}

bool InfiniteMap::UnderCamera(const Platform::Entity& tile, glm::vec2 camera) {
    bounds.center = tile.transform().position();
    // Edges count as inside, so a camera exactly on a shared edge keeps the current centre. The
    // point has z 0, so the tile's box must span that depth.
    return Contains(bounds, glm::vec3(camera, 0));
}

void InfiniteMap::Check() {
    Platform::Entity* centre = _centerTile.get();
    if (!mainCamera || !centre) {
        return;
    }
    camera2DPos = glm::vec2(mainCamera->transform().position());
    if (UnderCamera(*centre, camera2DPos)) {
        return;
    }
    for (size_t i = tiles.size(); i-- > 0;) {
        Platform::Entity* tile = tiles[i].get();
        if (tile && tile != centre && UnderCamera(*tile, camera2DPos)) {
            setCenterTile(tile);
            return;
        }
    }
    RecentreOn(camera2DPos);
}

void InfiniteMap::RecentreOn(glm::vec2 camera) {
    Platform::Entity* centre = _centerTile.get();
    glm::vec2 size(bounds.size);
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(camera.x) || !std::isfinite(camera.y)) {
        return;
    }
    glm::vec3 at = centre->transform().position();
    // Rounds to the nearest whole tile: with size 10, the centre at 0 and the camera at 27,
    // floor(2.7 + 0.5) gives 3, so the centre moves to 30 and covers 25 to 35.
    glm::vec2 cells = glm::floor((camera - glm::vec2(at)) / size + 0.5f);
    if (!std::isfinite(cells.x) || !std::isfinite(cells.y) || cells == glm::vec2(0)) {
        return;
    }
    centre->transform().setPosition(glm::vec3(glm::vec2(at) + cells * size, at.z));
    setCenterTile(centre);
}

}  // namespace GamePlay::Func
