#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "support/physics_scene.h"

// Bodies and shapes follow every change of the transforms they depend on, wherever in the
// hierarchy it is made, and only then.
namespace Platform {
namespace {

class PhysicsSyncTest : public Testing::PhysicsScene {
  protected:
    // Whether a collider covers `point` once the physics has synced.
    bool Covers(glm::vec2 point, const Collider2D* collider) {
        physics().SyncTransforms();
        return physics().OverlapPoint(point).get() == collider;
    }
};

TEST_F(PhysicsSyncTest, AnAncestorsScaleAboveTheCarrierResizesTheShape) {
    Entity* root = At("root", {0, 0});
    Entity* carrier = At("carrier", {0, 0}, root);
    Body(carrier, RigidbodyType2D::Kinematic);
    Entity* part = At("part", {0, 0}, carrier);
    Collider2D* circle = Circle(part, 0.5f);
    Step();
    EXPECT_FALSE(Covers({0.8f, 0}, circle));

    root->transform().setLocalScale({2, 2, 1});
    Step();
    EXPECT_TRUE(Covers({0.8f, 0}, circle));

    root->transform().setLocalScale({1, 1, 1});
    Step();
    EXPECT_FALSE(Covers({0.8f, 0}, circle));
}

TEST_F(PhysicsSyncTest, MovesBetweenTheColliderAndItsCarrierMoveTheShape) {
    Entity* carrier = At("carrier", {0, 0});
    Body(carrier, RigidbodyType2D::Kinematic);
    Entity* arm = At("arm", {0, 0}, carrier);
    Entity* hand = At("hand", {0, 0}, arm);
    Collider2D* circle = Circle(hand, 0.25f);
    Step();
    EXPECT_TRUE(Covers({0, 0}, circle));

    arm->transform().setLocalPosition({2, 0, 0});
    EXPECT_TRUE(Covers({2, 0}, circle));
    EXPECT_FALSE(Covers({0, 0}, circle));

    hand->transform().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(Covers({3, 0}, circle));
    arm->transform().setLocalEulerAngles({0, 0, 90});  // the hand swings round the arm
    EXPECT_TRUE(Covers({2, 1}, circle));
    EXPECT_FALSE(Covers({3, 0}, circle));
}

TEST_F(PhysicsSyncTest, AStaticColliderFollowsItsParentAndAMovedBackTransformIsFollowedToo) {
    Entity* parent = At("parent", {0, 0});
    Entity* post = At("post", {0, 0}, parent);
    Collider2D* box = Box(post, {0.5f, 0.5f});
    Step();
    parent->transform().setPosition({3, 0, 0});
    Step();
    EXPECT_TRUE(Covers({3, 0}, box));

    // A body moved by the physics and set back by the game to where it last was still follows.
    Entity* ball = At("ball", {0, 5});
    Rigidbody2D* body = Body(ball);
    Collider2D* circle = Circle(ball, 0.25f);
    body->setVelocity({5, 0});
    Step();
    EXPECT_GT(ball->transform().position().x, 0.05f);
    body->setVelocity({0, 0});
    ball->transform().setPosition({0, 5, 0});
    EXPECT_TRUE(Covers({0, 5}, circle));
    Step();
    EXPECT_FLOAT_EQ(body->position().x, 0);
}

TEST_F(PhysicsSyncTest, AColliderMovedUnderAnotherBodyRidesIt) {
    Entity* first = At("first", {0, 0});
    Rigidbody2D* firstBody = Body(first, RigidbodyType2D::Kinematic);
    Entity* second = At("second", {5, 0});
    Rigidbody2D* secondBody = Body(second, RigidbodyType2D::Kinematic);
    Entity* part = At("part", {0, 0}, first);
    Collider2D* circle = Circle(part, 0.25f);
    Step();
    EXPECT_EQ(circle->attachedRigidbody(), firstBody);

    part->transform().SetParent(&second->transform(), false);
    Step();
    EXPECT_EQ(circle->attachedRigidbody(), secondBody);
    EXPECT_TRUE(Covers({5, 0}, circle));

    // A body added between the collider and its carrier takes it over at the next step.
    Entity* middle = At("middle", {5, 0}, second);
    part->transform().SetParent(&middle->transform(), true);
    Step();
    Rigidbody2D* middleBody = Body(middle, RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(circle->attachedRigidbody(), middleBody);
}

}  // namespace
}  // namespace Platform
