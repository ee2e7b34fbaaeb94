/*
 * Checks how a camera converts between world, screen and viewport points, and which camera counts
 * as the main one. The fixture builds cameras in a world of its own. Conversions are compared
 * first with corners worked out by hand, then by round trips under rotation. The expected numbers
 * depend on the world's Screen size, which the first test changes while its camera exists.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include "platform/camera/screen.h"
#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace Platform {
namespace {

using TestSupport::ExpectNear;

// Screen points reach about 2000 pixels, where floats step by about 1e-4.
constexpr float kTolerance = 1e-3f;

class CameraTest : public ::testing::Test {
  protected:
    // The tag goes on the entity, not on the component, and is set before the Camera is added.
    Camera* AddCamera(const char* name, const glm::vec3& position, bool main = true) {
        Entity* e = world.CreateEntity(name);
        if (main) {
            e->setTag(Camera::kMainTag);
        }
        e->transform().setPosition(position);
        return e->AddComponent<Camera>();
    }

    World world;
};

struct Corner {
    glm::vec3 screen;
    glm::vec3 viewport;
    glm::vec3 world;
};

TEST_F(CameraTest, TheViewSpansTheScreenAroundTheCameraPosition) {
    Camera* camera = AddCamera("cam", {2, 3, -10});  // 1920 x 1080, orthographic size 5
    // The orthographic size is half the view's height, so half the width is 5 * 16 / 9, about
    // 8.89, and the left edge lies at 2 - 8.89 = -6.89.
    const float halfWidth = 5 * 16.0f / 9.0f;
    // The z of a screen or viewport point is its distance in front of the camera: 4 from a camera
    // at z = -10 is world z -6.
    const Corner corners[] = {
        {{0, 0, 10}, {0, 0, 10}, {2 - halfWidth, -2, 0}},
        {{1920, 1080, 10}, {1, 1, 10}, {2 + halfWidth, 8, 0}},
        {{0, 1080, 4}, {0, 1, 4}, {2 - halfWidth, 8, -6}},
        {{960, 540, 0}, {0.5f, 0.5f, 0}, {2, 3, -10}},
    };
    for (const Corner& c : corners) {
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, kTolerance);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world, kTolerance);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, kTolerance);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, kTolerance);
    }
    EXPECT_NEAR(camera->viewSize().x, 2 * halfWidth, 1e-4f);

    // The height stays 10 and x now runs from 2 - 10 = -8 to 2 + 10 = 12.
    world.GetSystem<Screen>().SetSize(1000, 500);  // aspect 2: a view 20 units wide
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {-8, -2, 0}, kTolerance);
    ExpectNear(camera->WorldToScreenPoint({12, 8, 0}), {1000, 500, 10}, kTolerance);
}

TEST_F(CameraTest, ConversionsRoundTripAlsoForATurnedCamera) {
    Camera* camera = AddCamera("cam", {-4, 1, -10});
    camera->orthographicSize = 7.5f;
    // The last point lies far outside the view, so a conversion that clamped to the screen would
    // fail here.
    const glm::vec3 points[] = {{0, 0, 0}, {2, 3, 5}, {-7.5f, 12, 1}, {100, -50, -3}};
    for (float turn : {0.0f, 90.0f, 33.0f}) {
        camera->transform().setEulerAngles({0, 0, turn});
        for (const glm::vec3& p : points) {
            glm::vec3 screen = camera->WorldToScreenPoint(p);
            glm::vec3 viewport = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, kTolerance);
            ExpectNear(camera->ViewportToWorldPoint(viewport), p, kTolerance);
            ExpectNear(camera->ScreenToViewportPoint(screen), viewport, kTolerance);
            EXPECT_NEAR(screen.z, p.z + 10, 1e-4f);  // distance in front of the camera
        }
    }
    // Turned a quarter to the left, the camera's right is world up.
    camera->transform().setEulerAngles({0, 0, 90});
    // One unit above the camera in a view 15 * 16 / 9 = 26.67 wide gives x = 0.5 + 1 / 26.67,
    // about 0.54.
    glm::vec3 above = camera->WorldToViewportPoint({-4, 2, 0});
    EXPECT_GT(above.x, 0.5f);
    EXPECT_NEAR(above.y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstRunningOneWithTheTag) {
    EXPECT_EQ(Camera::main(), nullptr);
    // The two unsuitable cameras are created first, so picking by order alone would return the
    // wrong one.
    AddCamera("untagged", {0, 0, 0}, false);
    AddCamera("disabled", {0, 0, 0})->setEnabled(false);
    Camera* first = AddCamera("first", {0, 0, 0});
    Camera* second = AddCamera("second", {0, 0, 0});
    EXPECT_EQ(Camera::main(world), first);
    EXPECT_EQ(Camera::main(), first);  // the current world
    first->entity().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The disabled camera and the deactivated first one still exist, and neither may be returned.
    world.DestroyImmediate(&second->entity());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace Platform
