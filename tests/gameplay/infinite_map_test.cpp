/*
 * Checks that a ground of nine tiles stays under a moving camera. A small document reader turns
 * template text straight into tile entities, so the ground loads through the asset loader with
 * hardly any content. The fixture builds a world with a main camera and an empty map; tests then
 * lay the tiles, move the camera and run frames of 0.1 s. The map looks at the camera at
 * intervals, so a move shows its effect only after enough frames have run.
 */
#include "gameplay/stage/infinite_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/func/bounds_define.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/assets/document_reader.h"
#include "platform/core/world.h"
#include "support/temp_content.h"

namespace GamePlay::Func {
namespace {

// A template document "tile" is a 10 x 10 tile whose box reaches z = 0; "bare" has no box.
class TileReader : public Platform::DocumentReader {
  public:
    // Templates here refer to no other assets, so there is nothing to load ahead of them.
    std::vector<std::string> Dependencies(std::string_view, std::string_view) override {
        return {};
    }
    std::unique_ptr<Platform::Object> ReadSettings(std::string_view, std::string_view source,
                                                   const Platform::DocumentContext&) override {
        // These tests load templates alone. Throwing makes a settings request show up as an error
        // that names its source, instead of as a silent null.
        throw std::runtime_error(std::string(source) + ": no settings here");
    }
    Platform::Entity* ReadTemplate(std::string_view text, std::string_view,
                                   const Platform::DocumentContext& context) override {
        Platform::World& world = context.world();
        // The document's whole text serves as the entity's name and also selects the kind of tile
        // below.
        Platform::Entity* root = world.CreateEntityIn(world.templateStore(), std::string(text));
        if (text == "tile") {
            // The width and height of 10 become the spacing of the grid, and a depth of 2 around
            // the centre reaches from z = -1 to z = 1.
            root->AddComponent<Common::Func::BoundsDefine>()->bounds.size = {10, 10, 2};
        }
        return root;
    }
    std::vector<Platform::Entity*> ReadScene(std::string_view, std::string_view source,
                                             Platform::Scene&,
                                             const Platform::DocumentContext&) override {
        throw std::runtime_error(std::string(source) + ": no scenes here");
    }
};

class InfiniteMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content.Write("templates/tile.tpl", "tile");
        content.Write("templates/bare.tpl", "bare");
        content.WriteCatalog({
            {"Tile", "template", "templates/tile.tpl", {}, "", "guid-tile"},
            {"Bare", "template", "templates/bare.tpl", {}, "", "guid-bare"},
        });
        loader.SetDocumentReader(std::make_unique<TileReader>());
        loader.Initialize(Platform::ContentFolder(content.content()));
        Platform::Entity* cam = world.CreateEntity("Camera");
        // No line hands this camera to the map, so the main tag is what marks it as the camera of
        // the world.
        cam->setTag(Platform::Camera::kMainTag);
        camera = cam->AddComponent<Platform::Camera>();
        map = world.CreateEntity("Ground")->AddComponent<InfiniteMap>();
        Frames(1);
    }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            world.Tick(dt);
        }
    }
    // Builds the ground from the tile template and waits for it.
    void Build() {
        built = map->SetTile(Platform::AssetReference("guid-tile"), nullptr);
        Frames(3);
        ASSERT_TRUE(built.IsCompleted());
        ASSERT_NE(map->centerTile(), nullptr);
    }
    // Leaves out the depth, since the grid is laid out in x and y. An index past the last tile
    // throws.
    glm::vec2 LocalOf(size_t index) const {
        return glm::vec2(map->tiles.at(index)->transform().localPosition());
    }
    void MoveCamera(glm::vec2 to) { camera->transform().setPosition({to, -10}); }

    Platform::World world;
    // Taken from the world during construction, so the world has to be declared above it: members
    // are initialised in the order of their declaration.
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
    Platform::Camera* camera = nullptr;
    InfiniteMap* map = nullptr;
    Platform::Task<void> built;
};

TEST_F(InfiniteMapTest, TheFirstTileIsTheCentreAndTheOthersSitAtTheNeighbourOffsetsInOrder) {
    Build();
    ASSERT_EQ(map->tiles.size(), 9u);
    EXPECT_EQ(map->centerTile(), map->tiles[0].get());
    EXPECT_EQ(map->transform().childCount(), 9u);
    const std::vector<glm::vec2> expected{{0, 10},  {0, -10},   {-10, 0},  {10, 0},
                                          {10, 10}, {-10, -10}, {-10, 10}, {10, -10}};
    EXPECT_EQ(LocalOf(0), glm::vec2(0, 0));
    for (size_t i = 1; i < 9; ++i) {
        // The centre takes tile 0, so tile i sits at offset i - 1: above, below, left, right, then
        // the four diagonals.
        EXPECT_EQ(LocalOf(i), expected[i - 1]) << "tile " << i;
    }
    EXPECT_EQ(map->mapOffset.size(), 9u);
    // The ninth offset is the centre's own place, at the end of the offset list although its tile
    // comes first.
    EXPECT_EQ(map->mapOffset[8], glm::vec2(0, 0));
}

TEST_F(InfiniteMapTest, TheCameraOneTileToTheRightMakesTheRightNeighbourTheCentreWithinAnInterval) {
    Build();
    Platform::Entity* right = map->tiles[4].get();
    ASSERT_EQ(LocalOf(4), glm::vec2(10, 0));
    // The right neighbour covers x from 5 to 15 and y from -5 to 5, so the camera at (12, 1)
    // stands on it.
    MoveCamera({12, 1});
    Frames(11);
    EXPECT_EQ(map->centerTile(), right);
    EXPECT_EQ(map->camera2DPos, glm::vec2(12, 1));
    EXPECT_EQ(map->centerPos, glm::vec2(10, 0));
    // The old centre is now the left neighbour of the new one.
    EXPECT_EQ(LocalOf(0), glm::vec2(10, 10));
    std::vector<glm::vec2> places;
    for (size_t i = 0; i < 9; ++i) {
        places.push_back(LocalOf(i) - glm::vec2(10, 0));
    }
    // Sorting by x and then y makes the check independent of which tile fills which place: the
    // nine places must form the full grid, without gaps or doubles.
    std::sort(places.begin(), places.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const std::vector<glm::vec2> grid{{-10, -10}, {-10, 0},  {-10, 10}, {0, -10}, {0, 0},
                                      {0, 10},    {10, -10}, {10, 0},   {10, 10}};
    EXPECT_EQ(places, grid);
}

TEST_F(InfiniteMapTest, ACameraThatJumpsSeveralTilesGetsTheGroundRecentredUnderIt) {
    Build();
    // The old ground reaches 15 units from the origin, so no tile lies under this point. The
    // nearest grid place is (50, -30), as 47 and -31 round to these multiples of 10.
    MoveCamera({47, -31});
    Frames(11);
    ASSERT_NE(map->centerTile(), nullptr);
    EXPECT_EQ(glm::vec2(map->centerTile()->transform().position()), glm::vec2(50, -30));
    EXPECT_EQ(map->centerPos, glm::vec2(50, -30));
    for (size_t i = 0; i < 9; ++i) {
        glm::vec2 offset = LocalOf(i) - glm::vec2(50, -30);
        EXPECT_LE(std::abs(offset.x), 10.0f);
        EXPECT_LE(std::abs(offset.y), 10.0f);
    }
}

TEST_F(InfiniteMapTest, ChecksWaitForTheIntervalAndStopWithTheComponent) {
    Build();
    Platform::Entity* centre = map->centerTile();
    MoveCamera({12, 0});
    Frames(1);
    EXPECT_EQ(map->centerTile(), centre) << "no check before a full interval";
    // Both references are taken before the component is destroyed. They turn null when their
    // object goes, so they can be asked later without touching a dead pointer.
    Platform::Ref<Platform::Entity> first = map->tiles[0];
    Platform::Ref<InfiniteMap> alive(map);
    world.Destroy(map);
    map = nullptr;
    Frames(20);
    EXPECT_EQ(alive.get(), nullptr);
    ASSERT_NE(first.get(), nullptr);
    // The camera is over the right neighbour. One more check would have moved tile 0 away, as in
    // the test above, so a tile still at the origin means that no check ran.
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(0))
        << "a destroyed ground checks no more";
}

TEST_F(InfiniteMapTest, ATemplateWithoutABoxFailsAndLeavesTheTilesWithoutACentre) {
    built = map->SetTile(Platform::AssetReference("guid-bare"), nullptr);
    Frames(3);
    ASSERT_TRUE(built.IsCompleted());
    // The task ends with a fault instead of hanging. All nine tiles already exist at that point,
    // but the centre was not set.
    EXPECT_TRUE(built.IsFaulted());
    EXPECT_EQ(map->centerTile(), nullptr);
    EXPECT_EQ(map->transform().childCount(), 9u);
    // Moves the camera and lets an interval pass, to show that later checks cope with a missing
    // centre and do not pick one.
    MoveCamera({100, 100});
    Frames(11);
    EXPECT_EQ(map->centerTile(), nullptr);
}

TEST_F(InfiniteMapTest, ASecondSetTileReplacesTheGround) {
    Build();
    Platform::Ref<Platform::Entity> old = map->tiles[0];
    Build();
    // The old tiles are destroyed rather than kept beside the new ones, so the count stays at 9
    // and does not rise to 18.
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(map->transform().childCount(), 9u);
    EXPECT_EQ(map->centerTile(), map->tiles[0].get());
}

}  // namespace
}  // namespace GamePlay::Func
