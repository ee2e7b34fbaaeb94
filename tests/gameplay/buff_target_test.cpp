/*
 * Drives a buff holder through its whole range of operations: adding, stacking, timing, counted
 * holds, exclusion, ending and the holder's death or reuse. Definitions come from Define,
 * durations and layer caps from attrs through the script tool's GetBuffAttr, and the tool's
 * callbacks write what they hear into reports in call order. RecordEvents mixes the enemy's events
 * into the same list, which is how the order between the two is checked. Timers run on game time,
 * so tests tick to just before an expected end and then just past it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buff_world.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_stats.h"
#include "gameplay/player/get_damage.h"

namespace BattleTest {
namespace {

using Quorvel::Buff::Buff;
using Quorvel::Buff::BuffTarget;
using Quorvel::Buff::Tool;
using Quorvel::Enemy::Live;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kBurn = 20001;
constexpr int kFrozen = 20003;
constexpr int kHitFlash = 20006;
constexpr int kParalysis = 20007;
constexpr int kFrozenWeak = 20020;
// cfg::BuffClassType values.
constexpr int kVulnerability = 1;
constexpr int kNoAction = 4;
constexpr int kBloodTimer = 2;

// Takes a request from the shared pool and fills in its fields. Duration is in seconds, unlike the
// attribute, which is in milliseconds. The target gives the request back to the pool during
// AddBuff, so a request serves for one add.
std::shared_ptr<Tool::AddBuffArg> Arg(int id, float duration = -1, int overlay = -1,
                                      bool forceEnd = true) {
    return Common::Func::ClassPool::Create<Tool::AddBuffArg>([&](Tool::AddBuffArg& arg) {
        arg.id = id;
        arg.duration = duration;
        arg.overlay = overlay;
        arg.isNeedForceEnd = forceEnd;
    });
}

// The pool belongs to the type and not to a test, so earlier tests may have left requests in it;
// compare counts, never rely on a fixed size.
size_t PooledArgs() {
    return Common::Func::ClassPool::pools<Tool::AddBuffArg>().size();
}

class BuffTargetTest : public BuffWorld {
  protected:
    void SetUp() override {
        // Clears the definitions of the previous test, so the Define calls have to come after it.
        BuffWorld::SetUp();
        Define(kBurn, "Burn");
        Define(kFrozen, "Frozen");
        Define(kHitFlash, "HitFlash");
        Define(kParalysis, "Paralysis");
        Define(kFrozenWeak, "FrozenWeak");
        attrs[{kBurn, "duration"}] = 2000;
        attrs[{kBurn, "layer"}] = 3;
        enemy = SpawnBuffed();
        ASSERT_NE(enemy, nullptr);
        target = enemy->buffTarget.get();
    }

    Live* enemy = nullptr;
    BuffTarget* target = nullptr;
};

TEST_F(BuffTargetTest, StacksUpToTheLayerCapAndReportsEachChange) {
    for (int i = 0; i < 5; ++i) {
        target->AddBuff(kBurn);
    }
    Buff* burn = target->GetBuff("Burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->overlay(), 3);
    // Adds one to three raise the overlay and report an effect followed by a refresh. Adds four
    // and five meet the cap of 3 and report the refresh alone.
    EXPECT_THAT(reports,
                ElementsAre("effect 20001 1", "refresh 20001", "effect 20001 2", "refresh 20001",
                            "effect 20001 3", "refresh 20001", "refresh 20001", "refresh 20001"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((attrReads[{kBurn, "layer"}]), 1) << "the cap is read once, at the first add";
}

TEST_F(BuffTargetTest, TheHitFlashNeverStacksSurvivesEndAllBuffsAndRunsOutAfterItsTime) {
    target->AddBuff(kBurn);
    enemy->GetDamage(1);  // the sprite's hit adds the flash
    Buff* flash = target->GetBuff("HitFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->overlay(), 0);
    EXPECT_FALSE(flash->ForceEnd());

    // The returned flags name what was held at the moment of the call, including the flash, which
    // refuses the forced end and stays.
    Common::Func::Flags<std::string> held = target->EndAllBuffsWithFlags();
    EXPECT_TRUE(held.Has("Burn"));
    EXPECT_TRUE(held.Has("HitFlash"));
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_TRUE(target->HasBuff("HitFlash"));

    // Five frames keep the flash and four more end it, so it lasts longer than 0.1 s and at most
    // 0.18 s.
    TickSeconds(0.1f);
    EXPECT_TRUE(target->HasBuff("HitFlash"));
    TickSeconds(0.08f);
    EXPECT_FALSE(target->HasBuff("HitFlash"));
    for (const std::string& report : reports) {
        // Only effect reports have text after the id, as in "effect 20006 1", so the trailing
        // space picks those out. The removal report ends with the id and is checked below.
        EXPECT_EQ(report.find("20006 "), std::string::npos) << report;
    }
    EXPECT_THAT(reports, ::testing::Not(::testing::Contains("remove 20006")));
}

TEST_F(BuffTargetTest, EveryDamageToTheHeroFlashesItsHolderBeforeTheReport) {
    // The holder is added before the damage component, which is expected to have found it on the
    // same entity.
    auto* heroBuffs = player->AddComponent<BuffTarget>();
    auto* damage = player->AddComponent<Quorvel::Player::GetDamage>();
    ASSERT_EQ(damage->buffTarget.get(), heroBuffs);
    std::vector<bool> flashedWhenHeard;
    // Notes whether the flash is already on when the damage is reported, which fixes the order:
    // flash first, listeners second.
    damage->OnDamage.Add([&](int) { flashedWhenHeard.push_back(heroBuffs->HasBuff("HitFlash")); });
    damage->GetSpecialDamage(3);
    damage->GetSpecialDamage(3);
    EXPECT_THAT(flashedWhenHeard, ElementsAre(true, true));
    EXPECT_EQ(heroBuffs->GetBuff("HitFlash")->overlay(), 0);
    heroBuffs->EndAllBuffs();
    EXPECT_TRUE(heroBuffs->HasBuff("HitFlash"));
    TickSeconds(0.18f);
    EXPECT_FALSE(heroBuffs->HasBuff("HitFlash"));
}

TEST_F(BuffTargetTest, EveryTimedAddReArmsTheEndWithItsOwnDuration) {
    target->AddBuff(Arg(kBurn, 1.0f));
    TickSeconds(0.5f);
    target->AddBuff(Arg(kBurn, 0.2f));  // shorter: ends 0.2 s from now, not 0.5 s
    // The second add came at 0.5 s and moved the end to 0.7 s. This stops at 0.66 s, and the next
    // step reaches 0.72 s.
    TickSeconds(0.16f);
    EXPECT_TRUE(target->HasBuff("Burn"));
    TickSeconds(0.06f);
    EXPECT_FALSE(target->HasBuff("Burn"));
}

TEST_F(BuffTargetTest, WithoutAGivenDurationTheAttributeInMillisecondsIsUsed) {
    target->AddBuff(kBurn);  // "duration" 2000
    // 2000 ms are 100 frames: 98 pass here and three more below.
    TickSeconds(1.96f);
    EXPECT_TRUE(target->HasBuff("Burn"));
    TickSeconds(0.06f);
    EXPECT_FALSE(target->HasBuff("Burn"));
}

// AddTag holds a buff by count instead of by time, so the two adds need two EndTag calls, which
// may use the name or the id. The burn pointer is last read while one count is still left.
TEST_F(BuffTargetTest, CountedBuffsEndWhenTheirCountFallsToZero) {
    target->AddTag(kBurn);
    target->AddTag(kBurn);
    Buff* burn = target->GetBuff("Burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->tagCount(), 2);
    target->EndTag("Burn");
    EXPECT_EQ(burn->tagCount(), 1);
    EXPECT_TRUE(target->HasBuff("Burn"));
    target->EndTag(kBurn);
    EXPECT_FALSE(target->HasBuff("Burn"));
    TickSeconds(3);  // no timer
    EXPECT_FALSE(target->HasBuff("Burn"));
    target->EndTag("Burn");  // not held: nothing
}

// Each overlay of the weakening buff halves the freeze: 3000 ms gives 3 s at overlay 0, 1.5 s at 1
// and 0.75 s at 2, and 4000 ms at overlay 2 gives 1 s.
TEST_F(BuffTargetTest, FrozenWeakShortensTheFreezeByItsOverlay) {
    struct Case {
        int weakAdds;
        float duration;
        float seconds;
    };
    // The cap of 5 leaves room for two stacks, and 100 s keeps the weakening buff held for the
    // whole case.
    attrs[{kFrozenWeak, "layer"}] = 5;
    attrs[{kFrozenWeak, "duration"}] = 100000;
    for (const Case& c :
         {Case{0, 3000, 3}, Case{1, 3000, 1.5f}, Case{2, 3000, 0.75f}, Case{2, 4000, 1}}) {
        // Drops the weakening buff of the previous case too, so its overlay is counted from
        // nothing again.
        target->EndAllBuffs();
        attrs[{kFrozen, "duration"}] = c.duration;
        if (c.weakAdds == 0) {
            target->AddBuff(Arg(kFrozenWeak, -1, 0));  // held at overlay 0
        }
        for (int i = 0; i < c.weakAdds; ++i) {
            target->AddBuff(kFrozenWeak);
        }
        Buff* weak = target->GetBuff("FrozenWeak");
        ASSERT_NE(weak, nullptr);
        EXPECT_EQ(weak->overlay(), c.weakAdds);
        // A fresh frozen buff reads its duration anew.
        target->AddBuff(Arg(kFrozen, 99));
        TickSeconds(c.seconds - 0.04f);
        EXPECT_TRUE(target->HasBuff("Frozen")) << c.weakAdds << " " << c.duration;
        TickSeconds(0.06f);
        EXPECT_FALSE(target->HasBuff("Frozen")) << c.weakAdds << " " << c.duration;
    }
}

TEST_F(BuffTargetTest, AHeldMutuallyExclusiveBuffDropsTheRequest) {
    // Paralysis lists the frozen buff in its Mutexbufflist.
    target->AddBuff(kFrozen);
    target->AddBuff(kParalysis);
    EXPECT_FALSE(target->HasBuff("Paralysis"));
    target->EndBuff(kFrozen);
    target->AddBuff(kParalysis);
    EXPECT_TRUE(target->HasBuff("Paralysis"));
}

TEST_F(BuffTargetTest, StartAndEndRunVisualsEffectsReportsAndEventsInOrder) {
    // Redefines the buff with an effect, so that the value printed by the visual actions shows
    // which side of the effect they run on.
    Define(kBurn, "Burn", {kVulnerability});
    attrs[{kBurn, "vulrate"}] = 10;
    RecordEvents(*enemy);
    target->AddStatePerformActions.Set("Burn", [&] {
        reports.push_back("visual on, vulnerable " + std::to_string(enemy->vulnerable));
    });
    target->RemoveStatePerformActions.Set("Burn", [&] {
        reports.push_back("visual off, vulnerable " + std::to_string(enemy->vulnerable));
    });
    target->AddBuff(kBurn);
    EXPECT_EQ(enemy->vulnerable, 10);
    target->EndBuff("Burn");
    EXPECT_EQ(enemy->vulnerable, 0);
    // On the way in the visual runs before the effect is applied, hence 0, and the event precedes
    // the script reports. On the way out the effect is undone first, so the visual sees 0 again,
    // and the end event comes last.
    EXPECT_THAT(reports, ElementsAre("visual on, vulnerable 0", "event AddBuff_Burn",
                                     "effect 20001 1", "refresh 20001", "visual off, vulnerable 0",
                                     "remove 20001", "event EndBuff_Burn"));
}

TEST_F(BuffTargetTest, HasBuffByNamesScansForAnyNonEmptyHeldName) {
    target->AddBuff(kBurn);
    // The empty name is skipped and the scan goes on to the held one; alone with an unheld name it
    // gives false.
    EXPECT_TRUE(target->HasBuff(std::vector<std::string>{"", "Frozen", "Burn"}));
    EXPECT_FALSE(target->HasBuff(std::vector<std::string>{"", "Frozen"}));
    EXPECT_TRUE(target->HasBuff(kBurn));
    EXPECT_FALSE(target->HasBuff(kFrozen));
    EXPECT_THROW(target->HasBuff(424242), std::exception) << "an id without a buff record";
}

TEST_F(BuffTargetTest, AnIdWithoutDefinitionIsIgnoredAndOneWithoutRecordFails) {
    // Removes the definition but not the record, two separate tables. The add is then ignored
    // quietly, whereas 424242 has no record and throws.
    Quorvel::Data::BuffData::cfgs.erase(kBurn);
    target->AddBuff(kBurn);
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_THROW(target->AddBuff(424242), std::exception);
}

TEST_F(BuffTargetTest, EveryPathReturnsTheRequestToItsPool) {
    target->AddBuff(kBurn);  // warms the pool
    size_t pooled = PooledArgs();
    // Runs one add and compares the pool around it. The local arg still holds the request when the
    // count is read, so its return must come from AddBuff itself and not from the last reference
    // going away.
    auto check = [&](const char* path, auto&& add) {
        std::shared_ptr<Tool::AddBuffArg> arg = Arg(kBurn);
        ASSERT_EQ(PooledArgs(), pooled - (pooled > 0 ? 1 : 0)) << path;
        add(arg);
        EXPECT_EQ(PooledArgs(), pooled > 0 ? pooled : 1) << path;
        // Carries the new count over to the next path.
        pooled = PooledArgs();
    };
    check("stack", [&](auto arg) { target->AddBuff(arg); });
    target->AddBuff(kFrozen);
    check("mutex", [&](auto arg) {
        arg->id = kParalysis;
        target->AddBuff(arg);
    });
    Quorvel::Data::BuffData::cfgs.erase(kBurn);
    target->EndBuff("Burn");
    check("no definition", [&](auto arg) { target->AddBuff(arg); });
    check("failure", [&](auto arg) {
        arg->id = 424242;
        EXPECT_THROW(target->AddBuff(arg), std::exception);
    });
    // Comes last because a disabled target refuses adds before any of the other paths could be
    // reached.
    target->setEnabled(false);
    check("disabled", [&](auto arg) { target->AddBuff(arg); });
}

TEST_F(BuffTargetTest, ADisabledTargetRefusesEveryAdd) {
    target->setEnabled(false);
    target->AddBuff(kBurn);
    target->AddTag(kBurn);
    target->AddBuff(Arg(kBurn));
    EXPECT_FALSE(target->HasBuff("Burn"));
}

TEST_F(BuffTargetTest, ANameThatDisagreesWithTheRecordIsLoggedOnce) {
    // The record calls this id Burn, so the definition now disagrees with it. Two adds must still
    // log a single line naming both.
    Define(kBurn, "Fire");
    target->AddBuff(kBurn);
    target->AddBuff(kBurn);
    int warnings = 0;
    for (const Platform::LogLine& entry : log.lines()) {
        if (entry.text.find("\"Fire\"") != std::string::npos &&
            entry.text.find("\"Burn\"") != std::string::npos) {
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(BuffTargetTest, ABleedTickThatKillsInsideTheStartEndsTheBuffCleanly) {
    // Effects are made from the types last to first: the bleed starts before the hold.
    Define(kBurn, "Burn", {kNoAction, kBloodTimer});
    // 100 damage against 40 hp kills on the first tick, while the buff is still being started. The
    // death ends the enemy's buffs, so the start has to notice that its own buff is gone and stop.
    attrs[{kBurn, "damage"}] = 100;
    attrs[{kBurn, "interval"}] = 500;
    RecordEvents(*enemy);
    // The counter is shared by the whole program, so only the difference is meaningful.
    int64_t ended = Quorvel::Buff::BuffStats::ins().ended;
    target->AddBuff(kBurn);

    EXPECT_TRUE(enemy->isDying());
    EXPECT_TRUE(enemy->DeadEnemyHasBuff("Burn"));
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_EQ(enemy->immobilizes(), 0) << "the hold never started, so it is not undone";
    EXPECT_EQ(Quorvel::Buff::BuffStats::ins().ended, ended + 1);
    // Ended inside its start: no start event, no effect for the script layer.
    EXPECT_THAT(events, ::testing::Contains("EndBuff_Burn"));
    EXPECT_THAT(events, ::testing::Not(::testing::Contains("AddBuff_Burn")));
    EXPECT_THAT(reports, ::testing::Not(::testing::Contains("effect 20001 1")));
    // Passes the 500 ms interval and the 2000 ms duration, so a timer left behind would have fired
    // by now.
    TickSeconds(3);
    EXPECT_FALSE(target->HasBuff("Burn"));
}

TEST_F(BuffTargetTest, EndAllBuffsToleratesEndActionsThatEndOtherBuffs) {
    target->AddBuff(kFrozen);
    target->AddBuff(kBurn);
    // Ending the burn ends the frozen buff from inside the same EndAllBuffs call, so the set of
    // held buffs changes while it is being worked through. Two more ended buffs in the statistics
    // show that neither is ended twice.
    target->RemoveStatePerformActions.Set("Burn", [&] { target->EndBuff("Frozen"); });
    RecordEvents(*enemy);
    int64_t ended = Quorvel::Buff::BuffStats::ins().ended;
    target->EndAllBuffs();
    EXPECT_FALSE(target->HasBuff("Frozen"));
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_EQ(Quorvel::Buff::BuffStats::ins().ended, ended + 2);
    EXPECT_THAT(events, ElementsAre("EndBuff_Frozen", "EndBuff_Burn"));
    // The components outlive the end of their buffs until the world has ticked.
    Tick(2);  // the deferred destruction
    EXPECT_EQ(enemy->entity().GetComponent<Buff>(), nullptr);
}

TEST_F(BuffTargetTest, ANewLifeEndsThePreviousLifesBuffsBeforeResettingItsCounts) {
    Define(kBurn, "Burn", {kNoAction, kVulnerability});
    attrs[{kBurn, "vulrate"}] = 20;
    target->AddBuff(kBurn);
    ASSERT_EQ(enemy->immobilizes(), 1);
    ASSERT_EQ(enemy->vulnerable, 20);
    // The old buffs have to end before the counts are reset. The other way round, undoing the hold
    // and the vulnerability would start from 0 instead of from 1 and 20.
    enemy->Init(1);  // a pooled enemy's next life, without a death
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_EQ(enemy->immobilizes(), 0);
    EXPECT_EQ(enemy->vulnerable, 0);
    EXPECT_TRUE(target->enabled());
}

TEST_F(BuffTargetTest, AThawAtTheStartOfANewLifeLeavesNothingBehind) {
    Define(kFrozen, "Frozen", {17});  // frozen-weak when it thaws
    attrs[{kFrozen, "duration"}] = 5000;
    attrs[{kFrozen, "layer"}] = 1;
    attrs[{kFrozenWeak, "duration"}] = 5000;
    attrs[{kFrozenWeak, "layer"}] = 1;
    target->AddBuff(kFrozen);
    // Ending the freeze here adds the frozen-weak buff as its thaw effect, and that late arrival
    // must not pass into the new life either.
    enemy->Init(1);
    EXPECT_FALSE(target->HasBuff("Frozen"));
    EXPECT_FALSE(target->HasBuff("FrozenWeak"));
}

TEST_F(BuffTargetTest, ABuffAddedOnAnInactiveObjectLeavesNoComponentBehind) {
    // An add on an inactive object fails to hold, and reactivating the object must not bring a
    // leftover component to life.
    enemy->entity().SetActive(false);
    target->AddBuff(kBurn);
    EXPECT_FALSE(target->HasBuff("Burn"));
    enemy->entity().SetActive(true);
    Tick(2);
    EXPECT_EQ(enemy->entity().GetComponent<Buff>(), nullptr);
}

TEST_F(BuffTargetTest, TheDeathDisablesTheHolderAndKeepsTheNamesOfTheBuffsItHeld) {
    target->AddBuff(kBurn);
    // Far more than the 40 hp, so the enemy dies. Its buffs end, but their names stay readable
    // through DeadEnemyHasBuff until the next Init.
    enemy->GetDamage(1000);
    EXPECT_FALSE(target->enabled());
    EXPECT_FALSE(target->HasBuff("Burn"));
    EXPECT_TRUE(enemy->DeadEnemyHasBuff("Burn"));
    EXPECT_FALSE(enemy->DeadEnemyHasBuff("Frozen"));
    target->AddBuff(kBurn);
    EXPECT_FALSE(target->HasBuff("Burn"));
    enemy->Init(1);
    EXPECT_FALSE(enemy->DeadEnemyHasBuff("Burn"));
}

// A script keeps a buff's attr.getFunc (reading the field gives a copy) and calls it after the
// enemy and its buffs are gone: it answers 0 without asking the script layer.
TEST_F(BuffTargetTest, AKeptAttributeGetterOfADestroyedBuffAnswersZero) {
    target->AddBuff(kBurn);
    Buff* burn = target->GetBuff("Burn");
    ASSERT_NE(burn, nullptr);
    auto getter = burn->attr.getFunc;
    EXPECT_EQ(getter("duration"), 2000) << "the copy asks while the buff lives";
    // Taken before the destruction: the later call must leave this count as it is, which shows
    // that the 0 did not come from the script side.
    const int reads = attrReads[{kBurn, "duration"}];
    world.DestroyImmediate(&enemy->entity());
    // Both pointers led into the destroyed entity, so they are cleared before anything can follow
    // them.
    enemy = nullptr;
    target = nullptr;
    EXPECT_EQ(getter("duration"), 0);
    EXPECT_EQ((attrReads[{kBurn, "duration"}]), reads);
}

}  // namespace
}  // namespace BattleTest
