/*
 * Checks the camera helpers against a screen and view whose ratio of 10 pixels to a unit keeps the
 * sums simple. The helpers share a cached screen rect that outlives a single world, so the fixture
 * drops it on both sides of a test. Without that, one test would see the screen size of another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/utils/camera_view.h"
#include "platform/camera/screen.h"
#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace Common::Utils {
namespace {

using TestSupport::ExpectNear;

// A 200 x 100 screen and a camera at the origin with a view 20 x 10 units wide: world (x, y)
// is screen (10 x + 100, 10 y + 50).
class UtilsCameraTest : public ::testing::Test {
  protected:
    // The reset comes before anything reads the rect, so the first read picks up the 200 x 100
    // size.
    void SetUp() override {
        ResetScreenRect();
        world.GetSystem<Platform::Screen>().SetSize(200, 100);
        camera = world.CreateEntity("camera")->AddComponent<Platform::Camera>();
    }
    void TearDown() override { ResetScreenRect(); }

    Platform::World world;
    Platform::Camera* camera = nullptr;
};

TEST_F(UtilsCameraTest, CheckObjectInCameraCountsTheLeftAndBottomEdgesOnly) {
    struct Case {
        const char* name;
        glm::vec3 pos;
        bool inside;
    };
    // The edges follow from a half-open range in pixels: (-10, -5) maps to (0, 0) and counts,
    // while x = 10 maps to 200 and does not.
    const std::vector<Case> cases = {
        {"centre", {0, 0, 0}, true},
        {"bottom-left corner", {-10, -5, 0}, true},
        {"left edge", {-10, 0, 0}, true},
        {"bottom edge", {0, -5, 0}, true},
        {"right edge", {10, 0, 0}, false},
        {"top edge", {0, 5, 0}, false},
        {"just inside the top-right corner", {9.99f, 4.99f, 0}, true},
        {"left of the view", {-10.01f, 0, 0}, false},
        {"below the view", {0, -5.01f, 0}, false},
        {"depth does not matter", {0, 0, -50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckObjectInCamera(camera, c.pos), c.inside);
    }
    // A null camera is a legal argument and sees nothing.
    EXPECT_FALSE(CheckObjectInCamera(nullptr, {0, 0, 0}));
}

TEST_F(UtilsCameraTest, TheScreenRectIsReadOnceAndKept) {
    EXPECT_EQ(screenRect(), (Platform::Rect{0, 0, 200, 100}));
    world.GetSystem<Platform::Screen>().SetSize(400, 300);
    EXPECT_EQ(screenRect(), (Platform::Rect{0, 0, 200, 100}));

    ResetScreenRect();
    EXPECT_EQ(screenRect(), (Platform::Rect{0, 0, 400, 300}));
}

TEST_F(UtilsCameraTest, TheViewBoundsSpanTheGivenScreenSizeAtZ0) {
    camera->transform().setPosition({3, 1, -10});
    const Platform::Bounds view = GetCameraViewWorldBounds(*camera, {200, 100});
    ExpectNear(view.center, {3, 1, 0});
    ExpectNear(view.size, {20, 10, 0});

    // The size is measured from pixel (0, 0), not around the middle. Pixels 0 to 100 and 0 to 50
    // are world x from -7 to 3 and y from -4 to 1, so the centre moves to (-2, -1.5).
    const Platform::Bounds half = GetCameraViewWorldBounds(*camera, {100, 50});
    ExpectNear(half.center, {-2, -1.5f, 0});
    ExpectNear(half.size, {10, 5, 0});
}

}  // namespace
}  // namespace Common::Utils
