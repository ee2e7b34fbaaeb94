/*
 * Checks plane angles, directions, segment crossings and corner lists against values worked out by
 * hand. The functions are called directly with plain vectors and boxes, and no state passes
 * between tests. Angles are in degrees and grow counter-clockwise, and the order of returned
 * points is part of what callers get.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "common/utils/geometry.h"
#include "support/vec_expect.h"

namespace Common::Utils {
namespace {

using TestSupport::ExpectNear;

// The range leaves out 0, so equal directions give 360, not 0. A turn to the right comes out as
// the long way round: from up to (1, 1) is 315.
TEST(UtilsGeometryTest, VectorAngleTurnsCounterClockwiseInAboveZeroUpTo360) {
    struct Case {
        glm::vec2 from;
        glm::vec2 to;
        float angle;
    };
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, 90},   {{1, 0}, {0, -1}, 270}, {{1, 0}, {2, 0}, 360},
        {{1, 0}, {-1, 0}, 180}, {{0, 1}, {-1, 1}, 45},  {{0, 1}, {1, 1}, 315},
        {{0, 0}, {0, 1}, 360},  // a zero vector: no turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        EXPECT_NEAR(VectorAngle(c.from, c.to), c.angle, 1e-4f);
    }
}

TEST(UtilsGeometryTest, AngleToDirectionTurnsUpCounterClockwise) {
    struct Case {
        float angle;
        glm::vec2 direction;
    };
    // Zero degrees points up, which makes the direction (-sin, cos): 90 gives (-1, 0), and -90
    // gives the same as 270.
    const std::vector<Case> cases = {
        {0, {0, 1}},   {90, {-1, 0}}, {180, {0, -1}},
        {270, {1, 0}}, {-90, {1, 0}}, {45, {-0.70711f, 0.70711f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const glm::vec2 direction = AngleToDirection(c.angle);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-5f);
    }
}

TEST(UtilsGeometryTest, TryGetIntersectPointFindsOnlyStrictCrossings) {
    struct Case {
        const char* name;
        glm::vec3 a, b, c, d;
        bool crosses;
        glm::vec3 at;
    };
    // The misses fail for different reasons. In the last one the lines meet at (1, 1), but the
    // second segment stops at x = 0.9; in the one before they meet at (1.5, 1.5), past the end of
    // both.
    const std::vector<Case> cases = {
        {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"crossing off centre", {0, 0, 1}, {4, 0, 1}, {1, -1, 1}, {1, 3, 1}, true, {1, 0, 1}},
        {"touching at an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, {}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, {}},
        {"not in one plane", {0, 0, 0}, {1, 0, 0}, {0.5f, -1, 1}, {0.5f, 1, 1}, false, {}},
        {"lines cross beyond the segments", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, false, {}},
        {"one ends short of the other",
         {0, 0, 0},
         {2, 2, 0},
         {0, 2, 0},
         {0.9f, 1.1f, 0},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value is neither a crossing nor zero, so the check also proves that a miss
        // overwrites the output with zero.
        glm::vec3 at(9, 9, 9);
        EXPECT_EQ(TryGetIntersectPoint(c.a, c.b, c.c, c.d, at), c.crosses);
        ExpectNear(at, c.at, 1e-5f);
    }
}

TEST(UtilsGeometryTest, CornersComeInTheirFixedOrder) {
    // The rect is x, y, width and height, so its corners run from (1, 2) up to y = 6, across to x
    // = 4 and down again.
    const std::vector<glm::vec2> rect = GetRectCorners(Platform::Rect{1, 2, 3, 4});
    EXPECT_EQ(rect, (std::vector<glm::vec2>{{1, 2}, {1, 6}, {4, 6}, {4, 2}}));

    // A centre of 1 and sizes of 2, 4 and 6 span 0 to 2, -1 to 3 and -2 to 4. The corners go round
    // the low z face, then round the high one in the same order.
    const Platform::Bounds box{{1, 1, 1}, {2, 4, 6}};
    EXPECT_EQ(GetBoundsCorners(box), (std::vector<glm::vec3>{{0, -1, -2},
                                                             {2, -1, -2},
                                                             {2, 3, -2},
                                                             {0, 3, -2},
                                                             {0, -1, 4},
                                                             {2, -1, 4},
                                                             {2, 3, 4},
                                                             {0, 3, 4}}));
    // Midpoints are given for the four sides of the low z face only.
    EXPECT_EQ(GetBoundsSideLineMidPoints(box),
              (std::vector<glm::vec3>{{1, -1, -2}, {2, 1, -2}, {1, 3, -2}, {0, 1, -2}}));
}

}  // namespace
}  // namespace Common::Utils
