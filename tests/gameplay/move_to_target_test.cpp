/*
 * Lets an enemy chase a hero with MoveToTarget, which steers its body's velocity at the target and
 * reports the side the target is on as a facing of 1 or -1. The fixture puts the hero at (3, 4)
 * and the enemy at the origin, and records facing changes in order, so a repeated value would show
 * up as an extra entry. Further cases take away the target, the body or the running clock and
 * expect the component to idle.
 */
#include "gameplay/move/move_to_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "move_scene.h"

namespace GamePlay::Func {
namespace {

using Platform::Rigidbody2D;

class MoveToTargetTest : public Testing::MoveScene {
  protected:
    void SetUp() override {
        MoveScene::SetUp();
        hero = At("hero", {3, 4});
        enemy = Mover("enemy", {0, 0});
        chase = enemy->AddComponent<MoveToTarget>([&](MoveToTarget& m) {
            m.moveSpeed = 5;
            m.target = hero;
            m.OnFacingChange += [this](int f) { facings.push_back(f); };
        });
    }
    glm::vec2 Velocity() const { return enemy->GetComponent<Rigidbody2D>()->velocity(); }

    Platform::Entity* hero = nullptr;
    Platform::Entity* enemy = nullptr;
    MoveToTarget* chase = nullptr;
    std::vector<int> facings;
};

TEST_F(MoveToTargetTest, SteersTheBodyAtTheTargetAtItsSpeed) {
    EXPECT_EQ(chase->body2D.get(), enemy->GetComponent<Rigidbody2D>());
    Step();
    // dir is the raw offset, not a unit vector: (3, 4) has length 5, and divided by 5 and
    // multiplied by speed 5 it gives the velocity (3, 4).
    EXPECT_EQ(chase->dir(), glm::vec2(3, 4));
    EXPECT_NEAR(Velocity().x, 3, 1e-4f);
    EXPECT_NEAR(Velocity().y, 4, 1e-4f);
    EXPECT_EQ(chase->facing(), 1);
    Step(10);  // real physics carried it 11 steps (0.22 s) along the line
    EXPECT_NEAR(enemy->transform().position().x, 0.66f, 1e-3f);
    EXPECT_NEAR(enemy->transform().position().y, 0.88f, 1e-3f);
    EXPECT_EQ(facings, std::vector<int>{1});
}

TEST_F(MoveToTargetTest, FacingFollowsTheSideAndKeepsItStraightAbove) {
    Step();
    hero->transform().setPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(chase->facing(), -1);
    // Taking over the enemy's own x makes dir.x exactly 0, which names no side, so the last facing
    // stays and no third event is raised.
    hero->transform().setPosition({enemy->transform().position().x, 9, 0});
    Step();
    EXPECT_EQ(chase->dir().x, 0);
    EXPECT_EQ(chase->facing(), -1);
    EXPECT_EQ(facings, (std::vector<int>{1, -1}));
}

TEST_F(MoveToTargetTest, TheFacingSetterIgnoresZeroAndTheCurrentValue) {
    // Facing starts at 0. Of the four calls only the first -1 raises the event: the zeros are
    // ignored and the second -1 changes nothing.
    chase->setFacing(0);
    chase->setFacing(-1);
    chase->setFacing(-1);
    chase->setFacing(0);
    EXPECT_EQ(chase->facing(), -1);
    EXPECT_EQ(facings, std::vector<int>{-1});
}

TEST_F(MoveToTargetTest, AtTheTargetTheVelocityIsZeroNotANumber) {
    hero->transform().setPosition({0, 0, 0});
    // The body gets a velocity first, so the zero below shows that the component wrote it.
    // Normalising the zero offset would otherwise spread NaN into the position.
    enemy->GetComponent<Rigidbody2D>()->setVelocity({1, 1});
    Step();
    EXPECT_EQ(Velocity(), glm::vec2(0, 0));
    EXPECT_EQ(chase->facing(), 0);
    EXPECT_TRUE(Finite(glm::vec2(enemy->transform().position())));
}

TEST_F(MoveToTargetTest, ADestroyedTargetLeavesItIdle) {
    Step();
    world.DestroyImmediate(hero);
    // Zeroed by hand, so that a velocity seen after the steps could only come from a component
    // still steering.
    enemy->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
    Step(3);
    EXPECT_FALSE(chase->target);
    EXPECT_EQ(Velocity(), glm::vec2(0, 0));
}

TEST_F(MoveToTargetTest, StopClearsTheTargetAndHaltsTheBody) {
    Step();
    chase->Stop();
    // Stop clears the reference itself as well as the motion, so the steps that follow have
    // nothing to chase.
    EXPECT_FALSE(chase->target.wasAssigned());
    EXPECT_EQ(Velocity(), glm::vec2(0, 0));
    const glm::vec3 at = enemy->transform().position();
    Step(5);
    EXPECT_EQ(enemy->transform().position(), at);
}

TEST_F(MoveToTargetTest, StandsStillAtTimeScaleZero) {
    world.time().setTimeScale(0);
    Step(5);
    EXPECT_EQ(enemy->transform().position(), glm::vec3(0));
    // dir would be (3, 4) after an ordinary step; zero means that the offset was not even
    // computed.
    EXPECT_EQ(chase->dir(), glm::vec2(0));
}

TEST_F(MoveToTargetTest, WithoutABodyItIsIdle) {
    Platform::Entity* ghost = At("ghost", {1, 1});
    MoveToTarget* idle = ghost->AddComponent<MoveToTarget>([&](MoveToTarget& m) {
        m.moveSpeed = 5;
        m.target = hero;
    });
    Step(3);
    // A target and a speed are set, so the lack of a rigidbody alone keeps this one idle, with dir
    // left at zero.
    EXPECT_FALSE(idle->body2D);
    EXPECT_EQ(idle->dir(), glm::vec2(0));
    EXPECT_EQ(ghost->transform().position(), glm::vec3(1, 1, 0));
}

TEST_F(MoveToTargetTest, DestroyingItDropsTheFacingListeners) {
    // No step has run yet, so a facing in the list could only come from the destruction itself.
    world.DestroyImmediate(chase);
    EXPECT_TRUE(facings.empty());
    EXPECT_EQ(enemy->GetComponent<MoveToTarget>(), nullptr);
}

}  // namespace
}  // namespace GamePlay::Func
