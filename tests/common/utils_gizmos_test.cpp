/*
 * Checks the gizmo helpers by capturing the lines they draw instead of showing them. A capture
 * must exist before the drawing call; its lines are then compared in number, order and end points.
 * The drawing colour is static state that the helpers change, so the last test sets it again when
 * done.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "common/utils/gizmos.h"
#include "platform/render/gizmos.h"
#include "support/vec_expect.h"

namespace Common::Utils {
namespace {

using Platform::GizmoLine;
using TestSupport::ExpectNear;

// Drops the colour and keeps the drawing order, so a whole shape can be compared with one ==.
std::vector<std::pair<glm::vec3, glm::vec3>> Ends(const std::vector<GizmoLine>& lines) {
    std::vector<std::pair<glm::vec3, glm::vec3>> ends;
    for (const GizmoLine& line : lines) {
        ends.emplace_back(line.from, line.to);
    }
    return ends;
}

// The arc is walked in steps of one degree from the start angle up to, but not including, the end.
// From 0 to 91 that is 91 points and 90 lines; from 0 to 90 the last point is at 89, after 89
// lines.
TEST(UtilsGizmosTest, GizmosCircleReturnsTheFirstAndLastPointsOfTheArc) {
    struct Case {
        const char* name;
        float start;
        float end;
        size_t lines;
        glm::vec3 first;
        glm::vec3 last;
    };
    const glm::vec3 c(1, 2, 3);
    const std::vector<Case> cases = {
        {"a quarter, clockwise from up", 0, 91, 90, c + glm::vec3(0, 2, 0), c + glm::vec3(2, 0, 0)},
        {"the end angle itself is not reached", 0, 90, 89, c + glm::vec3(0, 2, 0),
         c + glm::vec3(2 * glm::sin(glm::radians(89.0f)), 2 * glm::cos(glm::radians(89.0f)), 0)},
        {"one point, no line", 180, 180.5f, 0, c + glm::vec3(0, -2, 0), c + glm::vec3(0, -2, 0)},
        {"nothing drawn", 90, 90, 0, c + glm::vec3(2, 0, 0), glm::vec3(0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new capture for each case keeps the counts apart.
        Platform::GizmoCapture capture;
        const CirclePoints points = GizmosCircle(k.start, k.end, 2, c);
        ExpectNear(points.first, k.first, 1e-5f);
        ExpectNear(points.last, k.last, 1e-5f);
        ASSERT_EQ(capture.lines().size(), k.lines);
        for (const GizmoLine& line : capture.lines()) {
            EXPECT_NEAR(glm::distance(line.from, c), 2, 1e-5f);
            // The chord of a one-degree step is 2 * r * sin(0.5 degrees), with r = 2.
            EXPECT_NEAR(glm::distance(line.from, line.to), 2 * glm::sin(glm::radians(0.5f)) * 2,
                        1e-5f);
        }
    }
}

TEST(UtilsGizmosTest, GizmosBoundsAndRectDrawTheirEdgesInTheColour) {
    Platform::GizmoCapture capture;
    const Platform::Color red(1, 0, 0, 1);
    GizmosBounds({{0, 0, 0}, {2, 2, 2}}, red);
    ASSERT_EQ(capture.lines().size(), 12u);
    // A box of size 2 around the origin has its corners at -1 and 1, named here in the order of
    // the expected edges: the low z face, the four links between the faces, then the high z face.
    const glm::vec3 c0(-1, -1, -1), c1(1, -1, -1), c2(1, 1, -1), c3(-1, 1, -1);
    const glm::vec3 c4(-1, -1, 1), c5(1, -1, 1), c6(1, 1, 1), c7(-1, 1, 1);
    using Edges = std::vector<std::pair<glm::vec3, glm::vec3>>;
    EXPECT_EQ(Ends(capture.lines()), (Edges{{c0, c1},
                                            {c1, c2},
                                            {c2, c3},
                                            {c3, c0},
                                            {c0, c4},
                                            {c1, c5},
                                            {c2, c6},
                                            {c3, c7},
                                            {c4, c5},
                                            {c5, c6},
                                            {c6, c7},
                                            {c7, c4}}));
    EXPECT_EQ(capture.lines()[11].color, red);

    // This second capture holds just the rect's four sides, although the first one is still alive.
    Platform::GizmoCapture rect;
    GizmosRect({1, 2, 3, 4}, {0, 1, 0, 1});
    EXPECT_EQ(Ends(rect.lines()), (Edges{{{1, 2, 0}, {1, 6, 0}},
                                         {{1, 6, 0}, {4, 6, 0}},
                                         {{4, 6, 0}, {4, 2, 0}},
                                         {{4, 2, 0}, {1, 2, 0}}}));
    Platform::Gizmos::setColor({1, 1, 1, 1});
}

}  // namespace
}  // namespace Common::Utils
