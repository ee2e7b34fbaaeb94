/*
 * Checks the tween helpers and TweensCollector against a real tween system. The tests start tweens
 * on a transform, advance the world in fixed ticks and compare positions. A Ref to a tween turns
 * false when the tween is killed, and completion callbacks are counted to tell killing from
 * finishing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "common/utils/tweens.h"
#include "common/utils/tweens_collector.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"
#include "support/vec_expect.h"

namespace Common {
namespace {

using Platform::Ref;
using Platform::Tween;
using TestSupport::ExpectNear;

class UtilsTweensTest : public ::testing::Test {
  protected:
    // Ticks of 0.25 s: exact in binary.
    void Run(float seconds) {
        // Since 0.25 adds up without rounding error, Run(1) makes exactly four ticks and Run(0.5)
        // two; a step such as 0.1 could add an extra one.
        for (float t = 0; t < seconds; t += 0.25f) {
            world.Tick(0.25f);
        }
    }

    Platform::World world;
    // Both references come out of world, so it has to be declared and built before them.
    Platform::TweenSystem& tweens = world.GetSystem<Platform::TweenSystem>();
    Platform::Transform& hero = world.CreateEntity("hero")->transform();
};

TEST_F(UtilsTweensTest, MoveToPosReplacesTheTweensWithALinearMoveAtTheSpeed) {
    hero.setPosition({0, 0, 5});
    int earlierCompleted = 0;
    Ref<Tween> earlier = &tweens.Move(hero, {-9, -9, 0}, 1).OnComplete([&] { ++earlierCompleted; });

    // The distance is taken in x and y: 3 and 4 give 5. Counting the z difference of 5 as well
    // would give about 7.07 and a longer duration.
    EXPECT_FLOAT_EQ(Utils::MoveToPos(hero, {3, 4}, 2.5f), 2);  // 5 units at 2.5 a second
    EXPECT_FALSE(earlier);
    EXPECT_EQ(earlierCompleted, 0);
    Run(1);
    ExpectNear(hero.position(), {1.5f, 2, 2.5f});  // linear, to z 0
    Run(1);
    EXPECT_EQ(hero.position(), glm::vec3(3, 4, 0));
}

TEST_F(UtilsTweensTest, MoveToPosRefusesASpeedThatIsNotAboveZero) {
    Ref<Tween> running = &tweens.Move(hero, {1, 0, 0}, 1);
    // NaN is included because every ordering comparison with it is false, so a check for speed <=
    // 0 would let it through.
    for (float speed : {0.0f, -1.0f, std::nanf("")}) {
        Platform::LogCapture log;
        EXPECT_EQ(Utils::MoveToPos(hero, {3, 4}, speed), 0);
        EXPECT_TRUE(log.Contains("MoveToPos: 'hero' cannot move at speed"));
    }
    // The speed is refused before the transform's tweens are touched, so the running one survives.
    EXPECT_TRUE(running);
}

TEST_F(UtilsTweensTest, PauseAndPlayReachEveryTweenOfTheTransform) {
    Tween& move = Utils::MoveToPosByDuration(hero, {4, 0}, 1);
    Utils::PauseTween(hero);
    Run(0.5f);
    EXPECT_EQ(hero.position(), glm::vec3(0));
    Utils::PlayTween(hero);
    Run(0.5f);
    // The half second spent paused doesn't count: 0.5 s of the 1 s move has run, which is 2 of 4
    // units.
    ExpectNear(hero.position(), {2, 0, 0});
    EXPECT_FLOAT_EQ(move.duration(), 1);
}

TEST_F(UtilsTweensTest, KillAllKillsTheLiveTweensWithoutCompletingThemAndEmptiesTheList) {
    Platform::Transform& other = world.CreateEntity("other")->transform();
    int completed = 0;
    TweensCollector collector;
    Ref<Tween> first = &tweens.Move(hero, {4, 0, 0}, 1).OnComplete([&] { ++completed; });
    Ref<Tween> second = &tweens.Move(other, {0, 4, 0}, 1).OnComplete([&] { ++completed; });
    Ref<Tween> ended = &tweens.Move(other, {0, 0, 4}, 1);
    // This tween is dead before it is collected. Neither it nor the null added next may disturb
    // KillAll.
    ended->Kill();
    (collector += first) += nullptr;
    collector.Add(ended);
    collector += second;
    Run(0.5f);

    collector.KillAll();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(collector.tweens.empty());
    const glm::vec3 heroAt = hero.position();
    Run(1);
    EXPECT_EQ(hero.position(), heroAt);  // no end value written
}

TEST_F(UtilsTweensTest, RemoveTakesOutOneEntryOfTheTween) {
    TweensCollector collector;
    Ref<Tween> move = &tweens.Move(hero, {4, 0, 0}, 1);
    collector += move;
    // The same tween is entered twice, so taking it out once must leave one entry.
    collector += move;
    (collector -= move) -= nullptr;
    ASSERT_EQ(collector.tweens.size(), 1u);
    collector.Remove(move);
    EXPECT_TRUE(collector.tweens.empty());
    collector.KillAll();
    EXPECT_TRUE(move);  // no longer collected: not killed
}

}  // namespace
}  // namespace Common
