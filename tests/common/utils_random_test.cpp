/*
 * Checks the random helpers by scripting the draws of the shared generator or by seeding it.
 * Scripted values are handed out first, in order, so a test can fix one choice and leave the rest
 * to the seed. The number and order of draws are checked as well, because a change there would
 * shift each later result of a seeded run.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "common/utils/randomness.h"
#include "platform/core/random.h"
#include "support/vec_expect.h"

namespace Common::Utils {
namespace {

using Platform::Rect;
using TestSupport::ExpectNear;

// The generator is a single shared instance. Each test starts from seed 7, which makes even the
// unscripted loops repeatable, and leaves a fixed seed behind.
class UtilsRandomTest : public ::testing::Test {
  protected:
    void SetUp() override { random().Seed(7); }
    void TearDown() override { random().Seed(0x5eed); }
    static Platform::Random& random() { return Platform::Random::Instance(); }
};

TEST_F(UtilsRandomTest, RandomInNestRectPicksOneStripOfTheWideSidesThenXThenY) {
    const Rect inner = Rect::FromMinMax(-5, -5, 5, 5);
    const Rect outer = Rect::FromMinMax(-8, -6, 8, 6);
    struct Case {
        const char* name;
        float space;
        int strip;  // scripted first draw
        Rect expected;
    };
    // The first draw indexes the qualifying strips, not a fixed list of four: 1 means right when
    // only the sides qualify, but top when all four do, in the order left, top, right, bottom.
    const std::vector<Case> cases = {
        // Space 1.5: the side gaps (3) qualify, the top and bottom ones (1) do not.
        {"space 1.5, first strip: left", 1.5f, 0, Rect::FromMinMax(-8, -6, -5, 6)},
        {"space 1.5, second strip: right", 1.5f, 1, Rect::FromMinMax(5, -6, 8, 6)},
        {"space 0.5, second strip: top", 0.5f, 1, Rect::FromMinMax(-8, 5, 8, 6)},
        {"space 0.5, fourth strip: bottom", 0.5f, 3, Rect::FromMinMax(-8, -6, 8, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 20; ++i) {
            // Only the strip is scripted; x and y come from the seed, which is why each case is
            // repeated.
            random().Script({static_cast<double>(c.strip)});
            const uint64_t before = random().drawCount();
            glm::vec2 pos(100, 100);
            RandomInNestRect(inner, outer, pos, c.space);
            EXPECT_EQ(random().drawCount() - before, 3u);
            EXPECT_GE(pos.x, c.expected.xMin());
            EXPECT_LE(pos.x, c.expected.xMax());
            EXPECT_GE(pos.y, c.expected.yMin());
            EXPECT_LE(pos.y, c.expected.yMax());
        }
    }
}

TEST_F(UtilsRandomTest, RandomInNestRectDrawsTheStripThenXThenY) {
    // Scripted values come back as they are, not scaled to a range: strip 1 is the right one, and
    // 6.5 lies within its 5 to 8.
    random().Script({1, 6.5, -2.5});
    glm::vec2 pos(0, 0);
    RandomInNestRect(Rect::FromMinMax(-5, -5, 5, 5), Rect::FromMinMax(-8, -6, 8, 6), pos, 1.5f);
    EXPECT_EQ(pos, glm::vec2(6.5f, -2.5f));
    EXPECT_EQ(random().scriptedLeft(), 0u);
}

TEST_F(UtilsRandomTest, RandomInNestRectChoosesAmongTheQualifyingStripsOnly) {
    // Unscripted: with space 1.5 only the left and right strips come up, both of them.
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        glm::vec2 pos;
        RandomInNestRect(Rect::FromMinMax(-5, -5, 5, 5), Rect::FromMinMax(-8, -6, 8, 6), pos, 1.5f);
        ASSERT_TRUE(pos.x <= -5 || pos.x >= 5) << pos.x;
        (pos.x < 0 ? left : right)++;
    }
    // About 100 of the 200 points are expected on each side, so 50 leaves a wide margin.
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
}

TEST_F(UtilsRandomTest, RandomInNestRectLeavesThePointWhenNoGapIsWideEnough) {
    const uint64_t before = random().drawCount();
    glm::vec2 pos(1.25f, -3);
    // The side gaps are exactly 3, so a space of 3 shows that a gap must be wider than the space,
    // not equal to it.
    RandomInNestRect(Rect::FromMinMax(-5, -5, 5, 5), Rect::FromMinMax(-8, -6, 8, 6), pos, 3);
    EXPECT_EQ(pos, glm::vec2(1.25f, -3));
    EXPECT_EQ(random().drawCount(), before);
}

TEST_F(UtilsRandomTest, Random2DCirclePointTurnsUpByTheDrawnAngle) {
    struct Case {
        double angle;
        glm::vec3 point;
    };
    const glm::vec3 start(1, 2, 3);
    // The point starts 2 above the centre and turns counter-clockwise: 90 degrees lead to (1 - 2,
    // 2). The z of the centre is kept.
    const std::vector<Case> cases = {
        {0, {1, 4, 3}}, {90, {-1, 2, 3}}, {180, {1, 0, 3}}, {270, {3, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        random().Script({c.angle});
        ExpectNear(Random2DCirclePoint(start, 2), c.point, 1e-5f);
    }
    for (int i = 0; i < 50; ++i) {  // never inside the circle
        EXPECT_NEAR(glm::distance(Random2DCirclePoint(start, 2), start), 2, 1e-5f);
    }
}

TEST_F(UtilsRandomTest, RandomDirIsAUnitVectorOrZeroForTheCentre) {
    // Here 90 degrees give up, so this angle counts from the x axis. The radius of 0.25 drops out
    // when the vector is brought to length 1.
    random().Script({90, 0.25});  // angle, then radius fraction
    const glm::vec2 up = RandomDir();
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_NEAR(up.y, 1, 1e-6f);

    // A radius of 0 has no direction, and the result must be exactly zero rather than NaN from a
    // division by the length.
    random().Script({30, 0});
    EXPECT_EQ(RandomDir(), glm::vec2(0));

    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(glm::length(RandomDir()), 1, 1e-5f);
    }
}

}  // namespace
}  // namespace Common::Utils
