/*
 * Feeds NaN, infinities and overflowing products into transforms, bodies, colliders, queries and
 * the physics step. Values that are not finite themselves must throw NonFiniteError at the setter
 * and leave the old state. Values that are finite but overflow when combined can't be caught
 * there, so the step has to notice them, log once and keep the last good state or stop the body.
 * Most tests therefore set up a scene, step it, and then read both the log and the resulting
 * positions or velocities.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "platform/core/finite.h"
#include "platform/core/log.h"
#include "support/physics_scene.h"

// Numbers that would trip Box2D's assertions (NaN, infinities, finite values that compose to
// infinities) are refused where they enter, and the world keeps stepping.
namespace Platform {
namespace {

using ::testing::HasSubstr;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class FiniteNumbersTest : public Testing::PhysicsScene {
  protected:
    Entity* Child(const std::string& name, Entity* parent, glm::vec3 localPosition) {
        Entity* e = world.CreateEntity(name, parent);
        // The position is local, so a parent's scale multiplies it in the world; the overflow and
        // zero-scale tests depend on that.
        e->transform().setLocalPosition(localPosition);
        return e;
    }
};

TEST_F(FiniteNumbersTest, SettersRefuseNonFiniteValuesNamingTheOperationAndArgument) {
    Entity* hero = At("Hero", {1, 2});
    Rigidbody2D* body = Body(hero);
    CircleCollider2D* circle = Circle(hero, 0.5f);
    BoxCollider2D* box = Box(At("Crate", {5, 0}), {1, 1});
    struct Case {
        // Needs to be just a part of the thrown text; several entries stop before the printed
        // value.
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Transform.localPosition: value must be finite, not (inf, 0, 0)",
         [&] {
             hero->transform().setLocalPosition({kInf, 0, 0});
         }},
        {"Transform.position: value must be finite, not (0, nan, 0)",
         [&] {
             hero->transform().setPosition({0, kNaN, 0});
         }},
        {"Transform.eulerAngles: value must be finite",
         [&] {
             hero->transform().setEulerAngles({0, 0, -kInf});
         }},
        {"Transform.localEulerAngles: value must be finite",
         [&] {
             hero->transform().setLocalEulerAngles({kNaN, 0, 0});
         }},
        {"Transform.localScale: value must be finite",
         [&] {
             hero->transform().setLocalScale({1, kInf, 1});
         }},
        {"Transform.rotation: value must be finite",
         [&] { hero->transform().setRotation(glm::quat(kNaN, 0, 0, 1)); }},
        {"Transform.Translate: delta must be finite",
         [&] {
             hero->transform().Translate({kInf, 0, 0});
         }},
        {"Rigidbody2D.velocity: value must be finite, not (inf, 0)",
         [&] {
             body->setVelocity({kInf, 0});
         }},
        {"Rigidbody2D.drag: value must be finite, not nan", [&] { body->setDrag(kNaN); }},
        {"Rigidbody2D.mass: value must be finite", [&] { body->setMass(kInf); }},
        {"Rigidbody2D.gravityScale: value must be finite", [&] { body->setGravityScale(kNaN); }},
        {"Rigidbody2D.MovePosition: position must be finite",
         [&] {
             body->MovePosition({0, kInf});
         }},
        {"Collider2D.offset: value must be finite",
         [&] {
             circle->setOffset({kNaN, 0});
         }},
        {"CircleCollider2D.radius: value must be finite", [&] { circle->setRadius(kInf); }},
        {"BoxCollider2D.size: value must be finite",
         [&] {
             box->setSize({kInf, 1});
         }},
        {"PhysicsSystem2D.gravity: value must be finite",
         [&] {
             physics().setGravity({0, -kInf});
         }},
        {"PhysicsSystem2D.OverlapCircleAll: center must be finite",
         [&] {
             physics().OverlapCircleAll({kNaN, 0}, 1);
         }},
        {"PhysicsSystem2D.OverlapCircleAll: radius must be finite",
         [&] {
             physics().OverlapCircleAll({0, 0}, kInf);
         }},
        {"PhysicsSystem2D.OverlapPoint: point must be finite",
         [&] {
             physics().OverlapPoint({kInf, kInf});
         }},
        {"World.Instantiate: position must be finite",
         [&] { world.Instantiate(*hero, nullptr, glm::vec3(kNaN)); }},
    };
    for (const Case& c : cases) {
        // A try block, not EXPECT_THROW, because the text is checked too. ADD_FAILURE lets the
        // loop go on to the remaining cases, while an exception of another type leaves the loop
        // and fails the test.
        try {
            c.call();
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const NonFiniteError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // Stepping after all the refusals shows that no bad number got through to the simulation;
    // gravity is zero here, so the hero must stay exactly where it was put.
    Step(3);
    EXPECT_EQ(hero->transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(hero->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    EXPECT_EQ(circle->radius(), 0.5f);
    EXPECT_EQ(box->size(), glm::vec2(1));
    EXPECT_EQ(physics().gravity(), glm::vec2(0));
    // The two roots are Hero and Crate; a third would be a copy left behind by the refused
    // Instantiate.
    EXPECT_EQ(world.activeScene().roots().size(), 2u);  // no half-made copy
}

TEST_F(FiniteNumbersTest, FiniteValuesThatComposeBeyondTheFloatRangeLeaveTheBodyWhereItIs) {
    LogCapture log;
    Entity* giant = At("Giant", {0, 0});
    // Each number here is finite and passes its setter, but 1e30 times 1e30 is 1e60, far beyond
    // the float limit of about 3.4e38.
    giant->transform().setLocalScale({1e30f, 1e30f, 1});
    Entity* rider = Child("Rider", giant, {1e30f, 0, 0});  // 1e60 in the world
    Rigidbody2D* body = Body(rider);
    Circle(rider, 1);
    Entity* far = Child("Far", giant, {0, 0, 0});
    Circle(far, 1e30f);  // a radius of 1e60 in the world
    Step(5);
    EXPECT_TRUE(
        log.Contains("physics: the world pose of 'Rider' is not finite; its body stays "
                     "where it is"));
    EXPECT_TRUE(
        log.Contains("physics: the shape of Platform::CircleCollider2D on 'Far' is not "
                     "finite in its body's frame; it keeps its last shape"));
    // Logged once while it lasts, not once per step.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    // Passing false keeps the local values instead of working them out from a world pose that is
    // not finite; the position set next is then an ordinary one.
    rider->transform().SetParent(nullptr, false);
    rider->transform().setPosition({3, 0, 0});
    Step(1);
    // The body takes up the new pose in the next step, so a refused pose does not detach it from
    // its transform for good.
    EXPECT_EQ(body->position(), glm::vec2(3, 0));
}

TEST_F(FiniteNumbersTest, AParentScaledToZeroCannotTakeAWorldPosition) {
    Entity* flat = At("Flat", {0, 0});
    // A zero scale maps every local position to the parent's own origin, so no local value could
    // put a child at (5, 5, 0); solving for one would divide by zero.
    flat->transform().setLocalScale({0, 0, 0});
    Entity* child = Child("Child", flat, {2, 0, 0});
    EXPECT_THROW(child->transform().setPosition({5, 5, 0}), NonFiniteError);
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(2, 0, 0));
    Entity* other = At("Other", {7, 0});
    // Keeping the world position is impossible under this parent, so the local position stays at
    // (7, 0, 0) and the reparenting still takes place.
    other->transform().SetParent(&flat->transform(), true);
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(7, 0, 0));
    EXPECT_THROW(world.Instantiate(*other, flat, glm::vec3(1, 1, 0)), NonFiniteError);
    // Child and Other; the refused Instantiate must not leave a third one.
    EXPECT_EQ(flat->transform().childCount(), 2u);
}

TEST_F(FiniteNumbersTest, AStepOfNoFiniteLengthIsSkipped) {
    LogCapture log;
    Entity* hero = At("Hero", {0, 0});
    Rigidbody2D* body = Body(hero);
    Circle(hero, 0.5f);
    // With a speed of 1 a step that did run would show: -1 s would put the body at x = -1.
    body->setVelocity({1, 0});
    for (float dt : {kInf, kNaN, -1.0f}) {
        physics().FixedStep(dt);
    }
    EXPECT_EQ(body->position(), glm::vec2(0));
    EXPECT_TRUE(
        log.Contains("physics: a fixed step of inf s is not a finite time; the step is "
                     "skipped"));
}

TEST_F(FiniteNumbersTest, ATinyColliderFarFromItsBodyGivesTheBodyAMass) {
    Entity* ship = At("Ship", {0, 0});
    Rigidbody2D* body = Body(ship);
    // Probe and Pod have no body of their own; their colliders count toward the ship's body, whose
    // mass then comes from tiny shapes at great distances.
    Entity* probe = Child("Probe", ship, {1000, 0, 0});
    Circle(probe, 0.01f);
    Entity* pod = Child("Pod", ship, {0, 1e6f, 0});
    Box(pod, {0.01f, 0.01f});
    // At 1 unit per second three steps should cover 0.06, that is 0.02 per step.
    body->setVelocity({0, 1});
    Step(3);
    // The centre of mass lies far out, where a float keeps about two binary digits of a
    // fraction: the body moves, within that precision.
    EXPECT_NEAR(body->position().y, 0.06f, 0.02f);
    EXPECT_TRUE(IsFinite(body->position()));
}

TEST_F(FiniteNumbersTest, GravityThatWouldCarryAVelocityBeyondTheFloatRangeStopsTheBody) {
    LogCapture log;
    Entity* rock = At("Rock", {0, 0});
    Rigidbody2D* body = Body(rock);
    Circle(rock, 0.5f);
    physics().setGravity({0, -3e38f});
    // Gravity and starting velocity fit in a float, but 3e38 times 1e10 is 3e48, so the overflow
    // arises only when the step applies the scale.
    body->setGravityScale(1e10f);
    body->setVelocity({0, -3e38f});
    Step(3);
    EXPECT_TRUE(IsFinite(body->position()));
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    // The product overflows again in the second and third steps, yet one message is logged for as
    // long as the condition lasts.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(
        log.Contains("physics: the velocity of 'Rock' would leave the float range; it "
                     "stops"));
    // Gravity itself is still 3e38; the zero scale cancels it, so the new velocity must come
    // through the step unchanged and the body is usable again.
    body->setGravityScale(0);
    body->setVelocity({1, 0});
    Step(1);
    EXPECT_EQ(body->velocity(), glm::vec2(1, 0));
    EXPECT_EQ(body->gravityScale(), 0);
}

}  // namespace
}  // namespace Platform
