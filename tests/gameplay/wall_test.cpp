/*
 * Checks an arena border made of four wall objects that follow a rectangle: at creation, on a
 * direct resize and during a timed shrink. Each change goes from the arena's position and
 * rectangle to the four walls and then to the size-change event, which the fixture counts. Shrinks
 * run on tweens in game time, so tests advance them with ticks of 0.25 s. The last tests cover the
 * camera measure and the debug outline.
 */
#include "gameplay/stage/wall.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/render/gizmos.h"
#include "platform/tween/tween_system.h"
#include "support/vec_expect.h"

namespace Quorvel::Func {
namespace {

using TestSupport::ExpectNear;

class WallTest : public ::testing::Test {
  protected:
    // An arena of `size` on a wall object at `center`, with its four wall objects.
    Wall* MakeWall(glm::vec3 center, glm::vec2 size, float shrinkDuration = 0) {
        Platform::Entity* arena = world.CreateEntity("arena");
        arena->transform().setPosition(center);
        return arena->AddComponent<Wall>([&](Wall& w) {
            w.up = world.CreateEntity("up");
            w.down = world.CreateEntity("down");
            w.left = world.CreateEntity("left");
            w.right = world.CreateEntity("right");
            w.rect.width = size.x;
            w.rect.height = size.y;
            w.shrinkDuration = shrinkDuration;
            w.OnSizeChange += [this] { ++sizeChanges; };
        });
    }
    static Platform::Transform& Of(const Platform::Ref<Platform::Entity>& e) {
        return e->transform();
    }
    // The four walls where a rectangle of `size` centred on `c` puts them.
    static void ExpectWallsAround(const Wall& wall, glm::vec2 c, glm::vec2 size) {
        ExpectNear(Of(wall.up).position(), {c.x, c.y + size.y / 2, 0});
        ExpectNear(Of(wall.down).position(), {c.x, c.y - size.y / 2, 0});
        ExpectNear(Of(wall.left).position(), {c.x - size.x / 2, c.y, 0});
        ExpectNear(Of(wall.right).position(), {c.x + size.x / 2, c.y, 0});
        ExpectNear(Of(wall.up).localScale(), {size.x, 1, 1});
        ExpectNear(Of(wall.down).localScale(), {size.x, 1, 1});
        ExpectNear(Of(wall.left).localScale(), {size.y, 1, 1});
        ExpectNear(Of(wall.right).localScale(), {size.y, 1, 1});
    }
    void Run(float seconds) {
        // The added 0.5 rounds to the nearest whole frame, so that a quotient just under 7 still
        // gives seven ticks.
        for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) {
            world.Tick(0.25f);
        }
    }

    Platform::World world;
    int sizeChanges = 0;
};

TEST_F(WallTest, StandsOnTheEdgesOfItsRectangleWhenCreated) {
    Wall* wall = MakeWall({3, 4, 7}, {20, 10});
    // The rectangle starts at its lower left corner: 3 - 20 / 2 = -7 and 4 - 10 / 2 = -1.
    EXPECT_EQ(wall->rect, (Platform::Rect{-7, -1, 20, 10}));
    ExpectWallsAround(*wall, {3, 4}, {20, 10});
    EXPECT_EQ(sizeChanges, 1);
}

TEST_F(WallTest, SetSizeMovesAndResizesAtOnce) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10});
    wall->SetSize({-2, 1, 0}, {8, 6});
    EXPECT_EQ(wall->rect, (Platform::Rect{-6, -2, 8, 6}));
    ExpectWallsAround(*wall, {-2, 1}, {8, 6});
    EXPECT_EQ(sizeChanges, 2);
}

TEST_F(WallTest, ShrinkWithoutADurationChangesNothing) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10}, 0);
    // A duration of zero means no shrink at all, not an immediate one; SetSize is the way to
    // resize at once.
    wall->Shrink({5, 5, 0}, {2, 2});
    Run(1);
    EXPECT_EQ(wall->rect, (Platform::Rect{-10, -5, 20, 10}));
    EXPECT_EQ(sizeChanges, 1);
    EXPECT_EQ(world.GetSystem<Platform::TweenSystem>().activeCount(), 0u);
}

TEST_F(WallTest, ShrinkMovesTheWallsStepByStepAndReportsEveryStep) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10}, 2);
    wall->Shrink({4, 2, 0}, {10, 4});
    std::vector<float> widths;
    // Eight frames of 0.25 s fill the 2 s duration exactly.
    for (int frame = 0; frame < 8; ++frame) {
        const int before = sizeChanges;
        world.Tick(0.25f);
        // Position and size run on separate tweens, yet a frame reports once and not twice.
        EXPECT_EQ(sizeChanges, before + 1) << "frame " << frame;
        widths.push_back(wall->rect.width);
        // The centre is read from the arena's own transform, which moves during the shrink, so
        // walls and rectangle must agree at every step.
        ExpectWallsAround(*wall, glm::vec2(wall->transform().position()), wall->rect.size());
    }
    for (size_t i = 1; i < widths.size(); ++i) {
        EXPECT_LT(widths[i], widths[i - 1]);
    }
    EXPECT_EQ(wall->rect.size(), glm::vec2(10, 4));
    ExpectWallsAround(*wall, {4, 2}, {10, 4});
    Run(1);
    // One change from creation plus eight steps make nine; the extra second adds none.
    EXPECT_EQ(sizeChanges, 9);  // the shrink is over
}

TEST_F(WallTest, ANewShrinkReplacesTheRunningOneAndTimeScaleZeroHoldsIt) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10}, 2);
    wall->Shrink({4, 2, 0}, {10, 4});
    Run(1);
    wall->Shrink({0, 0, 0}, {16, 8});
    // Still one pair of tweens: the first shrink's pair was dropped, or the two would pull the
    // walls towards different targets.
    EXPECT_EQ(wall->tweens.tweens.size(), 2u);
    world.Tick(0.25f);
    world.time().setTimeScale(0);
    const Platform::Rect held = wall->rect;
    const glm::vec3 upHeld = Of(wall->up).position();
    // A full second of frames passes at scale zero without moving anything.
    Run(1);
    EXPECT_EQ(wall->rect, held);
    EXPECT_EQ(Of(wall->up).position(), upHeld);
    world.time().setTimeScale(1);
    // Together with the one tick before the stop this makes the full 2 s, counted from the second
    // shrink.
    Run(1.75f);
    EXPECT_EQ(wall->rect, (Platform::Rect{-8, -4, 16, 8}));
}

TEST_F(WallTest, DestroyingTheWallEndsItsShrinkAndDropsItsListeners) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10}, 2);
    wall->Shrink({4, 2, 0}, {10, 4});
    world.Tick(0.25f);
    const int changes = sizeChanges;
    world.DestroyImmediate(&wall->entity());
    // The tweens end with the wall, so none is left to write to a destroyed object.
    EXPECT_EQ(world.GetSystem<Platform::TweenSystem>().activeCount(), 0u);
    Run(2);
    EXPECT_EQ(sizeChanges, changes);
}

TEST_F(WallTest, MeasuresHalfTheMainCameraViewWhenCreated) {
    Platform::Entity* eye = world.CreateEntity("camera");
    // Tag and camera must be in place before the wall is made, since it measures the view only
    // then.
    eye->setTag(Platform::Camera::kMainTag);
    eye->AddComponent<Platform::Camera>([](Platform::Camera& c) { c.orthographicSize = 5; });
    Wall* wall = MakeWall({0, 0, 0}, {20, 10});
    // Half the height is 5; half the width follows from the 1920 by 1080 screen, 5 x 1.78, about
    // 8.89.
    EXPECT_NEAR(wall->worldSizeInViewExtends.x, 5 * 1920.0f / 1080.0f, 1e-4f);
    EXPECT_NEAR(wall->worldSizeInViewExtends.y, 5, 1e-4f);
}

TEST_F(WallTest, OutlinesItsRectangleInGreen) {
    Wall* wall = MakeWall({0, 0, 0}, {20, 10});
    // The capture has to exist before the drawing call, so that the lines land in it.
    Platform::GizmoCapture capture;
    wall->OnDrawGizmos();
    ASSERT_EQ(capture.lines().size(), 4u);
    for (const Platform::GizmoLine& line : capture.lines()) {
        EXPECT_EQ(line.color, Platform::Color(0, 1, 0, 1));
    }
}

}  // namespace
}  // namespace Quorvel::Func
