/*
 * Tests a background that scrolls by shifting one horizontal edge of its stretched rectangle each
 * frame and starts again at zero after a set distance. The sign of the speed picks the edge: the
 * left one for positive speeds, the right one for negative. Movement follows scaled game time.
 */
#include "gameplay/stage/rolling_bg.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace GamePlay::Func {
namespace {

using Platform::UI::RectTransform;

struct RollCase {
    float speed;
    std::vector<float> edgeX;  // after each frame of 0.5 s: the left edge, or the right one
};

class RollingBgTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollingBgTest, MovesOneEdgeAndWrapsItBackToZeroAtTheDistance) {
    Platform::World world;
    RectTransform* screen = Platform::UI::CreateRect(world, "screen", nullptr, {200, 100});
    RectTransform* bg = Platform::UI::CreateRect(world, "bg", &screen->entity(), {0, 0});
    bg->anchorMin = {0, 0};
    bg->anchorMax = {1, 1};
    // The y offsets are nonzero and differ, so a write that touched them would show at the end.
    bg->setOffsetMin({0, 3});
    bg->setOffsetMax({0, -4});
    auto* roll = bg->entity().AddComponent<RollingBg>([](RollingBg& r) {
        r.distance = 100;
        r.speed = GetParam().speed;
    });
    EXPECT_EQ(roll->rectTransform.get(), bg);
    for (size_t frame = 0; frame < GetParam().edgeX.size(); ++frame) {
        world.Tick(0.5f);
        const bool right = GetParam().speed < 0;
        EXPECT_FLOAT_EQ(right ? bg->offsetMax().x : bg->offsetMin().x, GetParam().edgeX[frame])
            << "frame " << frame;
        EXPECT_FLOAT_EQ(right ? bg->offsetMin().x : bg->offsetMax().x, 0);  // the other edge stays
    }
    EXPECT_FLOAT_EQ(bg->offsetMin().y, 3);  // the y offsets are untouched
    EXPECT_FLOAT_EQ(bg->offsetMax().y, -4);
}

// At speed 50 a 0.5 s frame moves the edge by 25: -25, -50, -75, and the fourth step would reach
// -100, the full distance, so it goes back to 0. Speed -50 mirrors this on the right edge.
INSTANTIATE_TEST_SUITE_P(Speeds, RollingBgTest,
                         ::testing::Values(RollCase{50, {-25, -50, -75, 0, -25}},
                                           RollCase{-50, {25, 50, 75, 0, 25}},
                                           RollCase{0, {0, 0}}));

TEST(RollingBgClockTest, StandsStillAtTimeScaleZeroAndWithoutARectangle) {
    Platform::World world;
    RectTransform* bg = Platform::UI::CreateRect(world, "bg");
    bg->entity().AddComponent<RollingBg>([](RollingBg& r) {
        r.distance = 100;
        r.speed = 50;
    });
    world.time().setTimeScale(0);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(bg->offsetMin().x, -50);  // 100 wide, centred: its own left edge
    Platform::Entity* bare = world.CreateEntity("bare");
    // This entity has no rectangle, so its component has nothing to move and the tick must pass
    // over it. Meanwhile the first background moves by 50 x 0.5 = 25, from -50 to -75.
    bare->AddComponent<RollingBg>([](RollingBg& r) { r.speed = 50; });
    world.time().setTimeScale(1);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(bg->offsetMin().x, -75);
}

}  // namespace
}  // namespace GamePlay::Func
