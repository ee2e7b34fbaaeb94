/*
 * Checks what happens when two buffs that form a registered pair meet on one enemy: the held one
 * ends, the arriving one is not added and the pair's process runs, provided its special flag is
 * set. Tests fill one of the lists sp1 to sp5 on the fixture's reaction asset, call OnAfterLoad to
 * register it, set the flag and then add buffs in a chosen order. Heals, drops and events come
 * back through callbacks. Heals that need no bullet are read right after the second add, while
 * shatters, swim ends and bullets need ticks in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buff_world.h"
#include "drop_world.h"

namespace BattleTest {
namespace {

using Quorvel::Buff::BuffReaction;
using Quorvel::Buff::BuffTarget;
using Quorvel::Enemy::EnemyEventProcessor;
using Quorvel::Enemy::Live;
using ::testing::ElementsAre;

constexpr int kBurn = 20001;
constexpr int kFrozen = 20003;
constexpr int kShock = 20004;
// Special ids. A process runs only while the flag equal to its sp is set in env->spFlags; two ids
// are needed to tell apart processes that compete for the same buffs.
constexpr int kHeal = 501;
constexpr int kHealToo = 502;

// A process of kind T for the pair (buff1, buff2), unlocked by `sp`.
template <class T>
std::shared_ptr<T> Pair(int sp, int buff1, int buff2) {
    auto process = std::make_shared<T>();
    process->sp = sp;
    process->buff1 = buff1;
    process->buff2 = buff2;
    return process;
}

// The percent travels through the AddHpPercent callback into heals, so Recover(kHeal, kBurn,
// kFrozen, 10) shows up there as 10. Giving processes different percents reveals which one ran.
std::shared_ptr<BuffReaction::DropBulletRecover> Recover(int sp, int buff1, int buff2,
                                                         int percent) {
    auto process = Pair<BuffReaction::DropBulletRecover>(sp, buff1, buff2);
    process->recover = percent;
    return process;
}

class BuffReactionTest : public BuffWorld {
  protected:
    void SetUp() override {
        // The base goes first because it clears the buff definitions, which would wipe the ones
        // made below, and starts the script environment whose JsTool takes the heal callback.
        BuffWorld::SetUp();
        Define(kBurn, "Burn");
        Define(kFrozen, "Frozen");
        Define(kShock, "Electrified");
        for (int id : {kBurn, kFrozen, kShock}) {
            // 5000 ms outlasts the ticks in these tests, so a buff that vanishes was ended by a
            // reaction and not by its own timer.
            attrs[{id, "duration"}] = 5000;
            attrs[{id, "layer"}] = 1;
        }
        Quorvel::JsTool::ins()->AddHpPercent = [this](int percent) { heals.push_back(percent); };
        enemy = SpawnBuffed();
        ASSERT_NE(enemy, nullptr);
        target = enemy->buffTarget.get();
    }

    std::vector<int> heals;
    Live* enemy = nullptr;
    BuffTarget* target = nullptr;
};

// The pair is registered once, as burn then frozen, and must serve both orders of arrival. The
// first reaction leaves neither buff held, so the second half can reuse the same target and flag.
TEST_F(BuffReactionTest, OneRegistrationReactsWhicheverBuffComesSecond) {
    reaction.sp1 = {Recover(kHeal, kBurn, kFrozen, 10)};
    reaction.OnAfterLoad();
    env->spFlags.Set(kHeal);

    target->AddBuff(kBurn);
    target->AddBuff(kFrozen);
    EXPECT_FALSE(target->HasBuff("Burn")) << "the held partner ends";
    EXPECT_FALSE(target->HasBuff("Frozen")) << "the new buff is not added";
    EXPECT_THAT(heals, ElementsAre(10));

    target->AddBuff(kFrozen);
    target->AddBuff(kBurn);
    EXPECT_FALSE(target->HasBuff("Frozen"));
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_THAT(heals, ElementsAre(10, 10));
}

TEST_F(BuffReactionTest, WithoutTheSpecialBothBuffsAreHeld) {
    // The process is registered as usual but no flag is set, so the second buff is added beside
    // the first.
    reaction.sp1 = {Recover(kHeal, kBurn, kFrozen, 10)};
    reaction.OnAfterLoad();
    target->AddBuff(kBurn);
    target->AddBuff(kFrozen);
    EXPECT_TRUE(target->HasBuff("Burn"));
    EXPECT_TRUE(target->HasBuff("Frozen"));
    EXPECT_TRUE(heals.empty());
}

// Registration order decides, not the order in which the partners were added. Burn is held before
// shock, yet the frozen buff reacts with shock because that process is listed first; burn stays
// held and heal 2 never runs.
TEST_F(BuffReactionTest, OnlyTheFirstRegisteredPartnerWithAnOwnedSpecialReacts) {
    reaction.sp1 = {Recover(kHeal, kShock, kFrozen, 1), Recover(kHealToo, kBurn, kFrozen, 2)};
    reaction.OnAfterLoad();
    env->spFlags.Set(kHeal);
    env->spFlags.Set(kHealToo);
    target->AddBuff(kBurn);
    target->AddBuff(kShock);
    target->AddBuff(kFrozen);
    EXPECT_THAT(heals, ElementsAre(1));
    EXPECT_FALSE(target->HasBuff("Electrified"));
    EXPECT_TRUE(target->HasBuff("Burn"));
    EXPECT_FALSE(target->HasBuff("Frozen"));
}

// Two lookups are at work. The burn and frozen pair collects specials 501 and 502 and takes the
// last owned one, 502. That special is then resolved to its latest process, which was registered
// for burn and shock, so the heal is 3 rather than 1 or 2.
TEST_F(BuffReactionTest, TheLastOwnedSpecialOfAPairWinsAndALaterProcessReplacesItsSpecial) {
    reaction.sp1 = {Recover(kHeal, kBurn, kFrozen, 1), Recover(kHealToo, kFrozen, kBurn, 2),
                    Recover(kHealToo, kBurn, kShock, 3)};
    reaction.OnAfterLoad();
    EXPECT_THAT(BuffReaction::GetReactionSps(kFrozen, kBurn), ElementsAre(kHeal, kHealToo));
    env->spFlags.Set(kHeal);
    env->spFlags.Set(kHealToo);
    target->AddBuff(kBurn);
    target->AddBuff(kFrozen);
    EXPECT_THAT(heals, ElementsAre(3)) << "special 502 runs its last registered process";
}

// Loading the same asset twice must not list special 501 twice. A second object with the same name
// then takes over: the burn and frozen pair disappears and only its own pair remains.
TEST_F(BuffReactionTest, AReloadReplacesTheAssetsRegistrations) {
    reaction.sp1 = {Recover(kHeal, kBurn, kFrozen, 10)};
    reaction.OnAfterLoad();
    reaction.OnAfterLoad();
    EXPECT_THAT(BuffReaction::GetReactionSps(kBurn, kFrozen), ElementsAre(kHeal));
    BuffReaction again;
    again.setName("buffReaction");
    again.sp1 = {Recover(kHealToo, kBurn, kShock, 5)};
    again.OnAfterLoad();
    EXPECT_TRUE(BuffReaction::GetReactionSps(kBurn, kFrozen).empty());
    EXPECT_THAT(BuffReaction::GetReactionSps(kShock, kBurn), ElementsAre(kHealToo));
}

// The reacting enemy stands at (3, 0) with radius 2, so the one at (4, 0) is 1 away and inside,
// while the one at (9, 0) is 6 away and outside.
TEST_F(BuffReactionTest, SwimReachesEveryHolderInTheCircle) {
    auto swim = Pair<BuffReaction::DropBulletSwim>(kHeal, kBurn, kFrozen);
    swim->radius = 2;
    swim->swimDuration = 0.5f;
    reaction.sp2 = {swim};
    reaction.OnAfterLoad();
    env->spFlags.Set(kHeal);
    // The reaction adds a further buff, which needs a definition of its own because an add without
    // one is ignored.
    Define(20008, "Swim");
    Live* near = SpawnBuffed(glm::vec2(4, 0));
    Live* far = SpawnBuffed(glm::vec2(9, 0));
    Tick(2);  // bodies in the physics world
    target->AddBuff(kBurn);
    target->AddBuff(kFrozen);
    EXPECT_TRUE(target->HasBuff("Swim"));
    EXPECT_TRUE(near->buffTarget->HasBuff("Swim"));
    EXPECT_FALSE(far->buffTarget->HasBuff("Swim"));
    EXPECT_EQ(near->buffTarget->GetBuff("Swim")->overlay(), 0);
    // 0.52 s is 26 frames of 0.02 s, one more than the 25 that make up the swim's 0.5 s.
    TickSeconds(0.52f);
    EXPECT_FALSE(near->buffTarget->HasBuff("Swim"));
}

// Adds the listener side of the ice reactions: an event process for IceBroken that takes 50
// percent of full hp after 0.1 s. The flag is already set here, so the tests only register a
// reaction and add the buffs.
class ShatterTest : public BuffReactionTest {
  protected:
    void SetUp() override {
        BuffReactionTest::SetUp();
        auto shatter = std::make_shared<EnemyEventProcessor::PercentDamage>();
        shatter->eventName = "IceBroken";
        shatter->percent = 50;
        shatter->delay = 0.1f;
        processor.e1 = {shatter};
        processor.OnAfterLoad();
        env->spFlags.Set(kHeal);
    }
};

// The shatter takes 40 hp down to 20, which is 50 percent. A limit of 60 lies above that and
// executes the enemy; limits of 40 and 0 do not.
TEST_F(ShatterTest, IceBroken1ExecutesASmallEnemyBelowThePercentAfterTheShatter) {
    struct Case {
        int executePercent;
        bool executed;
    };
    for (const Case& c : {Case{60, true}, Case{40, false}, Case{0, false}}) {
        // Starts a new life for each case, since the first one leaves the enemy dying.
        enemy->Init(1);  // hp 40
        auto process = Pair<BuffReaction::IceBroken1>(kHeal, kBurn, kFrozen);
        process->executePercent = c.executePercent;
        reaction.sp3 = {process};
        reaction.OnAfterLoad();
        int executes = 0;
        Platform::Function<void(std::string, Platform::Value)> count = [&](const std::string& name,
                                                                           const Platform::Value&) {
            if (name.starts_with("OnExecute")) {
                ++executes;
            }
        };
        enemy->eventTarget->evt.AddListener(count);
        target->AddBuff(kFrozen);
        target->AddBuff(kBurn);
        EXPECT_FALSE(target->HasBuff("Frozen")) << "ended before the shatter's wait";
        EXPECT_EQ(enemy->hp(), 40);
        // Six frames, one past the 0.1 s delay; the damage and the execute check both happen
        // within them.
        TickSeconds(0.12f);
        EXPECT_EQ(executes, c.executed ? 1 : 0) << c.executePercent;
        EXPECT_EQ(enemy->isDying(), c.executed) << c.executePercent;
        EXPECT_EQ(enemy->hp() <= 0, c.executed);
        // The listener refers to this round's local counter, so it must be gone before the next
        // round begins.
        enemy->eventTarget->evt.RemoveListener(count);
    }
}

TEST_F(ShatterTest, IceBroken2DropsOnlyWhenTheShatterKilled) {
    std::vector<int> drops;
    Quorvel::JsTool::ins()->EnemyDrop = [&](int id, glm::vec3) { drops.push_back(id); };
    auto process = Pair<BuffReaction::IceBroken2>(kHeal, kBurn, kFrozen);
    process->ratio = 3;
    reaction.sp4 = {process};
    reaction.OnAfterLoad();
    target->AddBuff(kFrozen);
    target->AddBuff(kBurn);
    TickSeconds(0.12f);
    EXPECT_EQ(enemy->hp(), 20);
    EXPECT_TRUE(drops.empty());

    // The shatter is worth 20 hp, half of the full 40 and not of what is left. From 15 hp it
    // therefore kills, and the ratio of 3 gives three drops of monster id 1.
    enemy->setHp(15);
    target->AddBuff(kFrozen);
    target->AddBuff(kBurn);
    TickSeconds(0.12f);
    EXPECT_THAT(drops, ElementsAre(1, 1, 1));
}

// The enemy goes back to its pool while the shatter still waits. If the wait carried on into the
// next life, hp would fall to 20 and the limit of 100 would execute it.
TEST_F(ShatterTest, AShatterWhoseEnemyIsRecycledMeanwhileLeavesTheNextLifeAlone) {
    auto process = Pair<BuffReaction::IceBroken1>(kHeal, kBurn, kFrozen);
    process->executePercent = 100;
    reaction.sp3 = {process};
    reaction.OnAfterLoad();
    target->AddBuff(kFrozen);
    target->AddBuff(kBurn);
    enemy->Recover();
    enemy->Init(1);
    TickSeconds(0.2f);
    EXPECT_EQ(enemy->hp(), 40);
    EXPECT_FALSE(enemy->isDying());
}

// The bullet steps of the reactions, in a ticked battle with the armed gun (ejector 10101).
class DropReactionTest : public DropWorld {
  protected:
    void SetUp() override {
        DropWorld::SetUp();
        Define(kBurn, "Burn");
        Define(kFrozen, "Frozen");
        tool->AddHpPercent = [this](int percent) { heals.push_back(percent); };
        enemy = SpawnHolder(glm::vec2(2, 1));
        ASSERT_NE(enemy, nullptr);
        env->spFlags.Set(kHeal);
    }

    // Burns the enemy, then freezes it: the pair reacts.
    void React() {
        enemy->buffTarget->AddBuff(kBurn);
        enemy->buffTarget->AddBuff(kFrozen);
        EXPECT_FALSE(enemy->buffTarget->HasBuff("Burn"));
    }

    std::vector<int> heals;
    Live* enemy = nullptr;
};

TEST_F(DropReactionTest, RecoverFiresOneBulletAtTheTargetThenHeals) {
    // The second id matches no emitter. The heal must still come, so heals ends with one entry
    // from each round.
    for (int emitterId : {kEjector, 4242}) {
        reaction.sp1 = {Recover(kHeal, kBurn, kFrozen, 10)};
        reaction.sp1[0]->emitterId = emitterId;
        reaction.OnAfterLoad();
        // Bullets from the earlier round may still be listed, so only the growth in count is
        // compared.
        size_t before = BulletPlaces().size();
        React();
        Tick(5);
        std::vector<glm::vec2> places = BulletPlaces();
        size_t fired = places.size() - before;
        EXPECT_EQ(fired, emitterId == kEjector ? 1u : 0u) << emitterId;
        if (fired) {
            EXPECT_EQ(places.back(), glm::vec2(2, 1));
        }
    }
    EXPECT_THAT(heals, ElementsAre(10, 10)) << "a missing emitter skips only the bullet";
}

TEST_F(DropReactionTest, SwimFiresItsBulletToo) {
    auto swim = Pair<BuffReaction::DropBulletSwim>(kHeal, kBurn, kFrozen);
    swim->emitterId = kEjector;
    swim->radius = 1;
    swim->swimDuration = 1;
    reaction.sp2 = {swim};
    reaction.OnAfterLoad();
    React();
    Tick(5);
    EXPECT_THAT(BulletPlaces(), ElementsAre(glm::vec2(2, 1)));
}

TEST_F(DropReactionTest, ASeriesFiresOnGameTimeAndSkipsAMissingEmitterWithoutItsWait) {
    auto series = Pair<BuffReaction::DropBullets>(kHeal, kBurn, kFrozen);
    // Each entry is an emitter id and the seconds to wait after it. The first bullet comes at once
    // and the third entry at 0.5 s, as the missing 4242 is passed over with its 5 s; the third
    // waits 0, so the fourth fires with it.
    series->emitters = {{kEjector, 0.5f}, {4242, 5.0f}, {kEjector, 0}, {kEjector, 1.0f}};
    reaction.sp5 = {series};
    reaction.OnAfterLoad();
    React();
    Tick(5);
    EXPECT_EQ(BulletPlaces().size(), 1u) << "the first bullet at once";
    // With a time scale of 0 the frames go on but game time stands still, so the 0.5 s wait makes
    // no progress.
    world.time().setTimeScale(0);
    Tick(50);
    EXPECT_EQ(BulletPlaces().size(), 1u) << "the waits are on game time";
    world.time().setTimeScale(1);
    Tick(20);  // 0.4 s after the first bullet
    EXPECT_EQ(BulletPlaces().size(), 1u);
    Tick(10);
    EXPECT_EQ(BulletPlaces().size(), 3u) << "the next two at 0.5 s: the missing one had no wait";
    // Runs well past the last entry's 1 s wait to show that the series ends and does not start
    // over.
    Tick(100);
    EXPECT_EQ(BulletPlaces().size(), 3u);
}

}  // namespace
}  // namespace BattleTest
