/*
 * Flies an object along a straight line and then drops it into the ground, checking position,
 * rotation, events and running tweens at chosen moments. The fixture owns a world with one spear
 * whose mover records its two events in order. A test starts a flight, runs whole frames and
 * compares the result with distances worked out from speed 4 and a drop of 0.5 s. Spins, refused
 * speeds, disabling and replaced flights are checked through the tweens left on the spear.
 */
#include "gameplay/move/move_insert_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"
#include "support/vec_expect.h"

namespace GamePlay::Func {
namespace {

using TestSupport::ExpectNear;

class MoveInsertGroundTest : public ::testing::Test {
  protected:
    // Frames of 0.125 s: exact in binary.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame; 0.875 s gives 7.
        for (int i = 0; i < static_cast<int>(seconds / 0.125f + 0.5f); ++i) {
            world.Tick(0.125f);
        }
    }
    Platform::Transform& trans() { return spear->transform(); }
    std::vector<Platform::Ref<Platform::Tween>> Tweens() {
        return world.GetSystem<Platform::TweenSystem>().TweensOf(*spear);
    }

    Platform::World world;
    Platform::Entity* spear = world.CreateEntity("spear");
    std::vector<std::string> events;
    // Declared last because its initializer needs `spear`, and its handlers push into `events`.
    MoveInsertGround* mover = spear->AddComponent<MoveInsertGround>([this](MoveInsertGround& m) {
        m.speed = 4;
        m.dropTime = 0.5f;
        m.dropOffset = 2;
        m.OnInserting += [this] { events.push_back("inserting"); };
        m.OnInserted += [this] { events.push_back("inserted"); };
    });
};

// At speed 4 the flight covers 4 units in 1 s, from x 1 to x 5. The start depth of 3 is replaced
// with -0.5 at launch, and the drop then takes another 0.5 s.
TEST_F(MoveInsertGroundTest, DirectFliesPointingDownTheWayThenSticksIntoTheGround) {
    trans().setPosition({1, 1, 3});
    mover->Direct({1, 0, 0}, 1);
    ExpectNear(trans().position(), {1, 1, -0.5f});
    ExpectNear(trans().up(), {-1, 0, 0});  // the down axis along the flight
    ExpectNear(trans().localEulerAngles(), {0, 0, 90});
    Run(0.5f);
    ExpectNear(trans().position(), {3, 1, -0.5f});  // linear
    Run(0.5f);
    // The flight has just ended, so the drop has begun but not finished; the inserted flag follows
    // only with the second event.
    EXPECT_EQ(events, std::vector<std::string>{"inserting"});
    EXPECT_FALSE(mover->isInserted());
    Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"inserting", "inserted"}));
    EXPECT_TRUE(mover->isInserted());
    ExpectNear(trans().position(), {5, 1, 3});  // sunk to dropOffset + 1
    ExpectNear(trans().localEulerAngles(), {-45, 0, 0});
}

// Turning the down axis to point straight up is a half turn with no unique axis. Expecting 180 on
// z alone rules out a flip around x or y, which would leave the plane.
TEST_F(MoveInsertGroundTest, FlyingStraightUpTurnsHalfWayInThePlane) {
    mover->Direct({0, 1, 0}, 0.5f);
    ExpectNear(trans().up(), {0, -1, 0});
    ExpectNear(trans().localEulerAngles(), {0, 0, 180}, 1e-3f);
}

// Normalizing a zero vector divides by zero. Run(1) covers the 0.25 s flight and the 0.5 s drop,
// so the final pose and the flag are reached.
TEST_F(MoveInsertGroundTest, AZeroDirectionNeitherTurnsNorBecomesNotANumber) {
    trans().setLocalEulerAngles({0, 0, 30});
    mover->Direct({0, 0, 0}, 0.25f);
    Run(1);
    ExpectNear(trans().localEulerAngles(), {-45, 0, 0});
    EXPECT_TRUE(std::isfinite(trans().position().x));
    EXPECT_TRUE(mover->isInserted());
}

TEST_F(MoveInsertGroundTest, DirectNotInsertEndsWithInsertingOnly) {
    trans().setPosition({0, 0, 3});
    trans().setLocalEulerAngles({0, 0, 30});
    mover->DirectNotInsert({0, -1, 0}, 0.5f);
    ExpectNear(trans().localEulerAngles(), {0, 0, 30});  // not turned
    EXPECT_EQ(trans().position().z, 0);
    // Leaves time for a flight and a drop, so the missing "inserted" means that no drop took
    // place.
    Run(2);
    EXPECT_EQ(events, std::vector<std::string>{"inserting"});
    EXPECT_FALSE(mover->isInserted());
    ExpectNear(trans().position(), {0, -2, 0});
}

struct SpinCase {
    float time;
    int loops;
};

class MoveInsertGroundSpinTest : public MoveInsertGroundTest,
                                 public ::testing::WithParamInterface<SpinCase> {};

TEST_P(MoveInsertGroundSpinTest, DirectSpinTurnsRoundedHalfToEvenPlusOneTimes) {
    const SpinCase& c = GetParam();
    mover->DirectSpin({-1, 0, 0}, c.time);
    // The flight time less 0.05 s is shared among the turns, and the drop gets a quarter of one
    // turn. For 2.5 s and 3 loops, a turn is 2.45 / 3, about 0.817 s, and the drop about 0.204 s.
    const float turn = (c.time - 0.05f) / static_cast<float>(c.loops);
    EXPECT_FLOAT_EQ(mover->dropTime, turn * 0.25f);
    bool found = false;
    for (const auto& tween : Tweens()) {
        // Durations are compared exactly, so the expected value must be computed in float with the
        // same operations.
        if (tween->loops() == c.loops && tween->duration() == turn) {
            found = true;
        }
    }
    EXPECT_TRUE(found) << "no spin of " << c.loops << " loops of " << turn << " s";
}

// Halves go to the even neighbour before one is added: 2.5 gives 2 + 1 = 3, 3.5 gives 4 + 1 = 5,
// 0.5 gives 0 + 1 = 1 and 1.5 gives 2 + 1 = 3. The plain case 2.6 gives 3 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(Times, MoveInsertGroundSpinTest,
                         ::testing::Values(SpinCase{2.5f, 3}, SpinCase{3.5f, 5}, SpinCase{0.5f, 1},
                                           SpinCase{1.5f, 3}, SpinCase{2.6f, 4}));

TEST_F(MoveInsertGroundTest, ANegativeSpinTimeSpinsOnceInsteadOfDividingByZero) {
    mover->DirectSpin({1, 0, 0}, -1);  // rounds to -1: no turns to share the time
    EXPECT_FLOAT_EQ(mover->dropTime, -1.05f * 0.25f);
    int spins = 0;
    for (const auto& tween : Tweens()) {
        EXPECT_NE(tween->loops(), -1);  // never endless
        spins += tween->loops() == 1 ? 1 : 0;
    }
    EXPECT_EQ(spins, 2);  // the flight and one turn
}

TEST_F(MoveInsertGroundTest, TheSpinTurnsAgainstTheSignOfXAndEndsWithTheFlight) {
    mover->DirectSpin({1, 0, 0}, 1.05f);  // two turns of 0.5 s
    const float start = trans().localEulerAngles().z;
    Run(0.25f);
    // Half of a 0.5 s turn has passed, which is 180 degrees, negative because x is positive.
    EXPECT_NEAR(trans().localEulerAngles().z, start - 180, 1e-3f);
    Run(0.875f);  // the flight is over: Drop killed the spin
    EXPECT_EQ(events, std::vector<std::string>{"inserting"});
    // The drop lasts a quarter of a turn, 0.125 s, so it is still running 1.125 s after launch.
    EXPECT_EQ(Tweens().size(), 2u);  // the drop's turn and sink
    mover->DirectSpin({0, 0, 0}, 1.05f);
    EXPECT_EQ(Tweens().size(), 1u);  // no spin without an x
}

TEST_F(MoveInsertGroundTest, TargetFliesToThePointAtItsSpeedThenDrops) {
    trans().setPosition({0, 0, 0});
    mover->Target({0, -4, 0});
    ExpectNear(trans().up(), {0, 1, 0});
    Run(0.5f);
    // The distance of 4 at speed 4 takes 1 s. Unlike Direct, the depth is not set at launch but
    // moves with the flight, so it is half of -0.5 at the midpoint.
    ExpectNear(trans().position(), {0, -2, -0.25f});
    Run(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"inserting"});
    ExpectNear(trans().position(), {0, -4, -0.5f});
}

TEST_F(MoveInsertGroundTest, TargetWithoutASpeedIsRefusedWithoutNotANumber) {
    // NaN fails ordered comparisons, so a guard written as speed <= 0 would let it through. The
    // capture is created anew for each speed, so an earlier message cannot satisfy a later check.
    for (float speed : {0.0f, -2.0f, std::nanf("")}) {
        mover->speed = speed;
        Platform::LogCapture log;
        mover->Target({3, 4, 0});
        EXPECT_TRUE(log.Contains("MoveInsertGround.Target: 'spear' cannot fly at speed"));
        EXPECT_TRUE(Tweens().empty());
    }
    EXPECT_EQ(trans().position(), glm::vec3(0));
}

TEST_F(MoveInsertGroundTest, UpLiftsAStuckObjectAndClearsInserted) {
    mover->Direct({1, 0, 0}, 0.25f);
    Run(1);
    ASSERT_TRUE(mover->isInserted());
    const glm::vec3 at = trans().position();
    mover->Up({at.x - 3, at.y, 0}, 0.5f);
    EXPECT_FALSE(mover->isInserted());
    Run(0.5f);
    ExpectNear(trans().position(), {at.x, at.y, -0.5f});
    ExpectNear(trans().localEulerAngles(), {0, 0, 270}, 1e-3f);  // from down, turned to the left
    EXPECT_EQ(events.size(), 2u);
}

// A killed flight must not count as a finished one: the spear stays where it was and no event is
// raised.
TEST_F(MoveInsertGroundTest, DisablingKillsTheFlightAndKeepsInserted) {
    mover->Direct({1, 0, 0}, 1);
    Run(0.5f);
    mover->setEnabled(false);
    EXPECT_TRUE(Tweens().empty());
    const glm::vec3 at = trans().position();
    Run(1);
    EXPECT_EQ(trans().position(), at);
    EXPECT_TRUE(events.empty());
}

TEST_F(MoveInsertGroundTest, ANewFlightReplacesTheRunningOneAndTimeScaleZeroHoldsIt) {
    mover->Direct({1, 0, 0}, 1);
    Run(0.5f);
    mover->Direct({0, 1, 0}, 1);
    world.time().setTimeScale(0);
    // Read after the second launch, so it already includes any change of depth made there. With
    // the time scale at 0 nothing may move from it.
    const glm::vec3 at = trans().position();
    Run(1);
    EXPECT_EQ(trans().position(), at);
    world.time().setTimeScale(1);
    Run(1);
    // One event for two launches: the replaced flight ends silently, and only the second, 4 units
    // upward, runs to its end.
    EXPECT_EQ(events, std::vector<std::string>{"inserting"});
    ExpectNear(trans().position(), at + glm::vec3(0, 4, 0));
}

}  // namespace
}  // namespace GamePlay::Func
