/*
 * Checks the two countdowns behind active skills, `cd` for cooling and `during` for duration, and
 * the skill object that drives both. Some tests work the countdowns directly, others go through
 * casts, and the last does so from a script. Time moves only through Tick, in frames of 0.02 s, so
 * the expected remainders can be worked out by hand. Events from the countdowns and the hub go
 * into one shared list, which makes their relative order testable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skill_world.h"

namespace BattleTest {
namespace {

using ::testing::ElementsAre;

class ActiveSkillTest : public SkillWorld {
  protected:
    // Records the events of both countdowns and the hub's two skill events, in order.
    void Record() {
        // These are general listeners, so a keyed listener for the same end event runs before the
        // entry is written. The expected orders below depend on that.
        cd->EventCdStart.AddListener([this](int id) { Note("cd start", id); });
        cd->EventCdEnd.AddListener([this](int id) { Note("cd end", id); });
        cd->EventCdReduce.AddListener([this](int id) { Note("cd reduce", id); });
        during->EventDuringStart.AddListener([this](int id) { Note("during start", id); });
        during->EventDuringEnd.AddListener([this](int id) { Note("during end", id); });
        during->EventDuringAdd.AddListener([this](int id) { Note("during add", id); });
        env->gameEvent.ActiveSkill.AddListener([this](int id) { Note("cast", id); });
        env->gameEvent.ActiveSkillOver.AddListener([this](int id) { Note("over", id); });
    }
    void Note(const std::string& what, int id) {
        events.push_back(what + " " + std::to_string(id));
    }

    std::vector<std::string> events;
};

TEST_F(ActiveSkillTest, RecordTimesAreTakenInWholeSeconds) {
    EXPECT_EQ(skill->GetSkillCd(11), 12);
    skill->ActiveSkillCd(11);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 12);
    // The record gives whole seconds, but a cut may be fractional: 12 - 2.5 = 9.5. The call after
    // it passes a time of its own, which replaces the remainder instead of adding to it.
    skill->ActiveSkillCdCutDown(11, 2.5f);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 9.5f);
    skill->ActiveSkillCd(11, 7);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 7);

    EXPECT_TRUE(skill->CastActiveSkill(13));  // 13 does not cool after the cast
    EXPECT_FLOAT_EQ(during->Durings.Get(13), 1);
    skill->ActiveSkillForceOver(13);
    // Skill 11 still has 7 s of cooling left, which would make the cast return false. Without a
    // countdown to ask, the cast goes through.
    skill->skillCd = {};  // a cast needs no cool-down countdown
    EXPECT_TRUE(skill->CastActiveSkill(11));
    EXPECT_FLOAT_EQ(during->Durings.Get(11), 4);
    // The bonus is kept for later casts: the next one starts at 4 + 0.5 = 4.5 s rather than at the
    // 4 s of the record.
    skill->SkillDuringTimeAdd(11, 0.5f);
    EXPECT_TRUE(skill->CastActiveSkill(11));
    EXPECT_FLOAT_EQ(during->Durings.Get(11), 4.5f);
}

TEST_F(ActiveSkillTest, CastingAnnouncesStartsTheDurationAndNeverTheCoolDown) {
    Record();
    EXPECT_TRUE(skill->CastActiveSkill(12));
    EXPECT_TRUE(skill->CastActiveSkill(13));
    EXPECT_THAT(events, ElementsAre("cast 12", "cast 13", "during start 13"));
    // Cooling is a separate step that the caller starts with ActiveSkillCd.
    EXPECT_FALSE(cd->IsCding(12));
    EXPECT_FALSE(skill->IsActiveSkillOn(12)) << "a skill without a duration only announces";
    EXPECT_TRUE(skill->IsActiveSkillOn(13));

    // A cast while the duration runs restarts it at its full length.
    Tick(25);
    // 25 frames take 0.5 s off the 1 s duration. The next cast sets it back to 1, not to 1.5.
    EXPECT_NEAR(during->Durings.Get(13), 0.5f, 1e-4f);
    EXPECT_TRUE(skill->CastActiveSkill(13));
    EXPECT_FLOAT_EQ(during->Durings.Get(13), 1);

    // While cooling: false, no event, no duration change.
    skill->ActiveSkillCd(13);
    // Empties the log so that the check below sees only what the refused cast itself raises.
    events.clear();
    EXPECT_FALSE(skill->CastActiveSkill(13));
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(during->Durings.Get(13), 1);
}

TEST_F(ActiveSkillTest, ACastOfAnUnknownIdFailsAfterItsAnnouncement) {
    Record();
    EXPECT_ANY_THROW(skill->CastActiveSkill(999));
    // The announcement is already out when the exception rises, so listeners can hear of a cast
    // that never starts a duration.
    EXPECT_THAT(events, ElementsAre("cast 999"));
    EXPECT_TRUE(during->Durings.empty());
}

TEST_F(ActiveSkillTest, ZeroTimesAndIdleIdsAreIgnored) {
    Record();
    // A time of zero starts nothing, so the reductions, additions and clears that follow for 11
    // meet an idle id and stay silent. Id 12 does run, and there a change of zero neither raises
    // an event nor alters the 3 s.
    cd->Cd(11, 0);
    cd->Reduce(11, 1);
    cd->Clear(11);
    during->During(11, 0);
    during->AddDuring(11, 1);
    during->Clear(11);
    cd->Cd(12, 3);
    cd->Reduce(12, 0);
    during->During(12, 3);
    during->AddDuring(12, 0);
    EXPECT_THAT(events, ElementsAre("cd start 12", "during start 12"));
    EXPECT_FLOAT_EQ(cd->cds.Get(12), 3);
    EXPECT_FLOAT_EQ(during->Durings.Get(12), 3);
}

TEST_F(ActiveSkillTest, ARunningOutDurationEndsAfterTheHubsOverEvent) {
    Record();
    std::vector<float> left;
    during->EventDuringProgress.Get(13)->AddListener([&](float s) { left.push_back(s); });
    ASSERT_TRUE(skill->CastActiveSkill(13));
    // 49 frames take 0.98 s and leave about 0.02 s. The sum of floats may need frame 50 or 51 to
    // reach zero, so the next two ticks cover both.
    Tick(49);
    EXPECT_TRUE(skill->IsActiveSkillOn(13));
    Tick(2);
    EXPECT_FALSE(skill->IsActiveSkillOn(13));
    EXPECT_THAT(events, ElementsAre("cast 13", "during start 13", "over 13", "during end 13"));
    ASSERT_GE(left.size(), 50u);  // 1 s of 0.02 s frames, give or take the float sum
    ASSERT_LE(left.size(), 51u);
    // Progress carries the remainder after the frame's subtraction: the first report is 1 - 0.02 =
    // 0.98, and the frame that ends the countdown still reports a value of zero or less.
    EXPECT_NEAR(left.front(), 0.98f, 1e-4f);
    EXPECT_LE(left.back(), 0);
    Tick();
    EXPECT_FALSE(during->enabled()) << "the countdown sleeps once nothing runs";
}

TEST_F(ActiveSkillTest, AReductionBelowZeroEndsOnTheNextFrameWithTheNegativeRemainder) {
    Record();
    std::vector<float> left;
    cd->EventCdProgress.Get(11)->AddListener([&](float s) { left.push_back(s); });
    cd->Cd(11, 1);
    cd->Reduce(11, 1.5f);
    // The remainder is already 1 - 1.5 = -0.5, yet the id counts as cooling. Only a frame ends it,
    // after taking off another 0.02, which gives -0.52.
    EXPECT_TRUE(cd->IsCding(11));
    Tick();
    EXPECT_FALSE(cd->IsCding(11));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0], -0.52f, 1e-4f);
    EXPECT_THAT(events, ElementsAre("cd start 11", "cd reduce 11", "cd end 11"));
}

TEST_F(ActiveSkillTest, KeyedListenersRunBeforeGeneralOnes) {
    std::vector<std::string> order;
    // The general listener is registered first on purpose: the expected order then cannot come
    // from the order of registration. The listener keyed to 11 stays silent when 12 ends.
    cd->EventCdEnd.AddListener([&](int) { order.push_back("general"); });
    cd->EventCdEnd.Get(12)->AddListener([&] { order.push_back("keyed 12"); });
    cd->EventCdEnd.Get(11)->AddListener([&] { order.push_back("keyed 11"); });
    cd->Cd(12, 1);
    cd->Clear(12);
    EXPECT_THAT(order, ElementsAre("keyed 12", "general"));
}

TEST_F(ActiveSkillTest, ManyIdsCountDownAtOnce) {
    for (int id = 1; id <= 40; ++id) {
        cd->Cd(id, 0.1f);
        during->During(id, 0.1f);
    }
    int ended = 0;
    cd->EventCdEnd.AddListener([&](int) { ++ended; });
    during->EventDuringEnd.AddListener([&](int) { ++ended; });
    // 0.1 s is five frames; the sixth leaves room for the float sum. 40 ids in two countdowns make
    // 80 ends, with entries leaving while the frame walks through them.
    Tick(6);
    EXPECT_EQ(ended, 80);
    EXPECT_TRUE(cd->cds.empty());
    EXPECT_TRUE(during->Durings.empty());
}

// A listener that starts the id again inside its own end keeps the new countdown, whichever
// way the old one ended.
TEST_F(ActiveSkillTest, ARestartInsideTheEndEventIsKept) {
    struct Case {
        const char* how;
        bool byFrame;
    };
    for (Case c : {Case{"cleared", false}, Case{"run out", true}}) {
        SCOPED_TRACE(c.how);
        // Both listeners share this counter. The cool-down must end first: it sees 0 and restarts,
        // then the duration sees 1 and restarts. In the opposite order neither would restart.
        int restarts = 0;
        Platform::Function<void()> again = [&] {
            if (restarts++ == 0) {
                cd->Cd(12, 5);
            }
        };
        Platform::Function<void()> againDuring = [&] {
            if (restarts++ == 1) {
                during->During(12, 5);
            }
        };
        cd->EventCdEnd.Get(12)->AddListener(again);
        during->EventDuringEnd.Get(12)->AddListener(againDuring);
        cd->Cd(12, 0.01f);
        during->During(12, 0.01f);
        if (c.byFrame) {
            Tick();
        } else {
            cd->Clear(12);
            during->Clear(12);
        }
        EXPECT_EQ(restarts, 2);
        EXPECT_TRUE(cd->IsCding(12));
        // The full 5 s remain even in the run-out case, so the restarted countdown is not
        // shortened by the frame in which it began.
        EXPECT_FLOAT_EQ(cd->cds.Get(12), 5);
        EXPECT_TRUE(during->IsDuringing(12));
        EXPECT_FLOAT_EQ(during->Durings.Get(12), 5);
        // The listeners hold references to locals of this loop pass. They are removed before the
        // closing clears, which would otherwise call them again.
        cd->EventCdEnd.Get(12)->RemoveListener(again);
        during->EventDuringEnd.Get(12)->RemoveListener(againDuring);
        cd->Clear(12);
        during->Clear(12);
    }
}

// A listener that clears the very countdown whose end it hears (the HUD's cancel, a graph
// ending the skill on its own end) does not end it again: each end is heard once, whether the
// countdown ran out or was cleared.
TEST_F(ActiveSkillTest, AClearFromInsideTheSameEndEventDoesNotEndItAgain) {
    Record();
    cd->EventCdEnd.Get(12)->AddListener([this] { cd->Clear(12); });
    during->EventDuringEnd.Get(12)->AddListener([this] { during->Clear(12); });
    env->gameEvent.ActiveSkillOver.AddListener([this](int id) { skill->ActiveSkillForceOver(id); });
    cd->Cd(12, 0.1f);
    during->During(12, 0.1f);
    Tick(10);  // both run out
    cd->Cd(12, 5);
    during->During(12, 5);
    cd->Clear(12);
    during->Clear(12);
    // Two rounds of five events, first by running out and then by clearing. "over 12" appears
    // although nothing was cast, so it comes from the end of the duration and not from
    // CastActiveSkill.
    EXPECT_THAT(events, ElementsAre("cd start 12", "during start 12", "cd end 12", "over 12",
                                    "during end 12", "cd start 12", "during start 12", "cd end 12",
                                    "over 12", "during end 12"));
    EXPECT_FALSE(cd->IsCding(12));
    EXPECT_FALSE(during->IsDuringing(12));
}

// A restart inside the end event makes a new countdown, which a clear from the same listener
// ends as any running one.
TEST_F(ActiveSkillTest, AClearAfterARestartInsideTheEndEventEndsTheNewCountdown) {
    Record();
    int ends = 0;
    cd->EventCdEnd.Get(12)->AddListener([&] {
        if (++ends == 1) {
            cd->Cd(12, 3);
            cd->Clear(12);
        }
    });
    cd->Cd(12, 1);
    cd->Clear(12);
    // The keyed listener runs inside the first end, before the general one has logged it. So the
    // second start is written first, then the nested end from the inner clear, and last the outer
    // end.
    EXPECT_THAT(events, ElementsAre("cd start 12", "cd start 12", "cd end 12", "cd end 12"));
    EXPECT_FALSE(cd->IsCding(12));
}

TEST_F(ActiveSkillTest, AnIdClearedByAListenerDuringTheFrameIsSkipped) {
    for (int id = 1; id <= 3; ++id) {
        cd->Cd(id, 5);
    }
    // The first id counted clears the other two before their turn.
    std::vector<int> progressed;
    cd->EventCdProgress.AddListener([&](int id, float) {
        progressed.push_back(id);
        for (int other = 1; other <= 3; ++other) {
            if (other != id) {
                cd->Clear(other);
            }
        }
    });
    Tick();
    // Which id is counted first is left open; the test only needs that the other two get no turn
    // after being cleared.
    ASSERT_EQ(progressed.size(), 1u);
    EXPECT_EQ(cd->cds.size(), 1u);
    EXPECT_TRUE(cd->IsCding(progressed[0]));
}

TEST_F(ActiveSkillTest, TheCountdownsStandStillWhileTheGameIsPaused) {
    cd->Cd(11, 1);
    during->During(11, 1);
    world.time().setTimeScale(0);
    // 100 frames would be 2 s at normal speed, twice what either countdown has left.
    Tick(100);
    EXPECT_FLOAT_EQ(cd->cds.Get(11), 1);
    EXPECT_FLOAT_EQ(during->Durings.Get(11), 1);
}

TEST_F(ActiveSkillTest, ABundleSetsUpTheActiveSkillAndCastsIt) {
    SkillScript script;
    script.SetUp();
    // Emptied so that the skill checked at the end can only be the one the script assigns.
    env->activeSkill = nullptr;
    script.Expose("skills", cd->entity());
    script.Expose("env", *env);
    // The array is evaluated from left to right, after cooling has begun: the first cast
    // succeeded, the skill is on and cooling, its record says 12, a second cast is refused, and
    // the duration is 4 + 0.5.
    Platform::Value result = script.Eval(R"(
        const skill = new native.Quorvel.Skill.ActiveSkill();
        skill.skillCd = skills.GetSkillCd();
        skill.skillDuring = skills.GetSkillDuring();
        env.activeSkill = skill;
        skill.SkillDuringTimeAdd(11, 0.5);
        const cast = skill.CastActiveSkill(11);
        skill.ActiveSkillCd(11);
        [cast, skill.IsActiveSkillOn(11), skill.skillCd.IsCding(11), skill.GetSkillCd(11),
         skill.CastActiveSkill(11), skill.skillDuring.Durings.Get(11)].join(' ')
    )");
    EXPECT_EQ(result.asString(), "true true true 12 false 4.5");
    ASSERT_NE(env->activeSkill, nullptr);
    EXPECT_TRUE(env->activeSkill->IsActiveSkillOn(11));
    script.TearDown();
}

}  // namespace
}  // namespace BattleTest
