/*
 * Checks how positive poles link to negative ones in range, and what those links drive: counts,
 * lines, sounds, events, scripts and buffs. The fixture registers a `Poles` settings asset with a
 * line template, so a test only has to create poles, set their use counts and call `Tick`. Linking
 * happens in the tick, so a new or moved pole shows in the counts after the next one, while
 * setting a positive's use count to 0 lets go of its links at once. The use count is the switch
 * throughout: above 0 the pole is enabled and takes part, at 0 it is disabled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../battle_world.h"
#include "../buff_world.h"
#include "common/audio/sound_effect_asset.h"
#include "common/func/line_box_2d.h"
#include "gameplay/skill/func/bullet/special/event_by_pole.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/pole/negative.h"
#include "gameplay/skill/pole/pole_collector.h"
#include "gameplay/skill/pole/poles.h"
#include "gameplay/skill/pole/positive.h"
#include "pole_world.h"
#include "skill_world.h"

namespace BattleTest {
namespace {

using Quorvel::Skill::Pole::Negative;
using Quorvel::Skill::Pole::Poles;
using Quorvel::Skill::Pole::Positive;

class PoleTest : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // Comes after the base set-up, because it creates the line template in `world` and adds
        // the asset to `settings`.
        AddPoles(world, settings, poles);
    }

    // A pole at `pos`, in use once (enabled).
    template <class P>
    P* MakePole(const std::string& name, glm::vec2 pos, int uses = 1) {
        // The use count is set last, so the pole already stands at its position when it becomes
        // enabled. Passing 0 for `uses` gives a disabled pole that a test can switch on later.
        Platform::Entity* object = world.CreateEntity(name);
        object->transform().setPosition({pos.x, pos.y, 0});
        P* pole = object->AddComponent<P>();
        pole->setUseageCount(uses);
        return pole;
    }
    Positive* MakePositive(glm::vec2 pos = {0, 0}) { return MakePole<Positive>("Positive", pos); }
    Negative* MakeNegative(glm::vec2 pos) { return MakePole<Negative>("Negative", pos); }

    // Asks from the positive's side whether the link exists, by comparing references. Tests pair
    // it with the negative's own `connectCount` to see that both ends agree.
    static bool Linked(const Positive& positive, Negative* negative) {
        std::vector<Platform::Ref<Negative>> nps = positive.GetNps();
        return std::find(nps.begin(), nps.end(), Platform::Ref<Negative>(negative)) != nps.end();
    }

    // Held by the fixture so that a test can change a setting such as `range` before ticking, or
    // read the candidate list `nps` directly.
    Poles poles;
};

TEST_F(PoleTest, ARangeIsInclusive) {
    struct Case {
        glm::vec2 at;
        bool linked;
    };
    Positive* positive = MakePositive();
    std::vector<std::pair<Negative*, bool>> made;
    // The range in force is 1, measured as straight distance. (1, 0) and (0, -1) lie exactly on
    // the edge and link; (0.5, 0.5) is about 0.71 away; (-0.8, 0.61) is about 1.006 away and stays
    // out, although both its coordinates are below 1.
    for (Case c : {Case{{1, 0}, true}, Case{{0, -1}, true}, Case{{0, 1.001f}, false},
                   Case{{0.5f, 0.5f}, true}, Case{{-0.8f, 0.61f}, false}}) {
        made.emplace_back(MakeNegative(c.at), c.linked);
    }
    Tick();
    for (auto [negative, linked] : made) {
        glm::vec3 at = negative->entity().transform().position();
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        EXPECT_EQ(Linked(*positive, negative), linked);
        EXPECT_EQ(negative->connectCount(), linked ? 1 : 0);
        EXPECT_EQ(negative->isConnected(), linked);
    }
    EXPECT_EQ(positive->connectCount(), 3);
    EXPECT_EQ(positive->GetLineCount(), 3);
}

TEST_F(PoleTest, APositiveKeepsItsNearestMaxLineAndRefillsInTheSameFrame) {
    // All 40 negatives, at 0.2 to 8.0, are within this range, so the limit on lines decides which
    // ones link, not the distance.
    poles.range = 10;
    Positive* positive = MakePositive();
    std::vector<Negative*> negatives;
    for (int i = 1; i <= 40; ++i) {
        negatives.push_back(MakeNegative({0.2f * static_cast<float>(i), 0}));
    }
    Tick();
    EXPECT_EQ(positive->GetLineCount(), 30);
    // Index 29 stands at 6.0 and is the 30th nearest; index 30, at 6.2, is the first one over the
    // limit.
    EXPECT_TRUE(Linked(*positive, negatives[29]));
    EXPECT_FALSE(Linked(*positive, negatives[30]));
    // Moves a linked negative far out of range. One tick must both drop it and give its place to
    // the next nearest, index 30, so the count is back at 30 with no frame at 29.
    negatives[4]->entity().transform().setPosition({0, 50, 0});
    Tick();
    EXPECT_EQ(positive->GetLineCount(), 30);
    EXPECT_FALSE(Linked(*positive, negatives[4]));
    EXPECT_EQ(negatives[4]->connectCount(), 0);
    EXPECT_TRUE(Linked(*positive, negatives[30]));
    EXPECT_EQ(positive->connectCount(), 30);
}

TEST_F(PoleTest, LinesRunFromThePositiveToEachNegativeUnderTheObjectLayer) {
    Positive* positive = MakePositive();
    Negative* negative = MakeNegative({0.5f, 0});
    Tick();
    ASSERT_EQ(positive->lines.size(), 1u);
    // The raw pointer is kept so that the line can still be examined after the positive has let go
    // of it. That works because the line is deactivated and not destroyed.
    Common::Func::LineBox2D* line = positive->lines[0].line.get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->head.get(), &positive->entity());
    EXPECT_EQ(line->tail.get(), &negative->entity());
    EXPECT_EQ(line->entity().transform().parent(), &objLayer->transform());
    negative->setUseageCount(0);  // no longer a candidate
    Tick();
    EXPECT_EQ(positive->GetLineCount(), 0);
    EXPECT_FALSE(line->entity().activeSelf()) << "the line went back to its pool";
}

TEST_F(PoleTest, TheLinkSoundPlaysOnlyInFramesInWhichTheCountRose) {
    Common::Audio::SoundEffectAsset sound;
    // The asset has a name but no clips, so each attempt to play it leaves a log line holding that
    // name. Counting those lines counts the plays without any audio.
    sound.setName("link");  // no clips: each play is logged
    Positive* positive = MakePositive();
    positive->soundAsset = Platform::Ref<Common::Audio::SoundEffectAsset>(&sound);
    auto plays = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
            return line.text.find("Missing sound clips for link") != std::string::npos;
        });
    };
    Negative* a = MakeNegative({0.5f, 0});
    Tick();
    EXPECT_EQ(plays(), 1);
    Tick(3);
    EXPECT_EQ(plays(), 1) << "links stayed";
    // The count falls from 1 to 0 here. A change alone must not play the sound, only a rise.
    a->setUseageCount(0);
    Tick();
    EXPECT_EQ(plays(), 1) << "links only dropped";
    // Both negatives are ready before the tick, so the count goes from 0 to 2 within one frame.
    a->setUseageCount(1);
    MakeNegative({-0.5f, 0});
    Tick();
    EXPECT_EQ(plays(), 2) << "two links in one frame, one sound";
}

TEST_F(PoleTest, DisablingAPositiveReleasesEveryLink) {
    Positive* positive = MakePositive();
    Negative* a = MakeNegative({0.5f, 0});
    Negative* b = MakeNegative({-0.5f, 0});
    // Placed to reach only one of the two negatives: it is about 0.32 from `a` but about 1.14 from
    // `b`, which is out of range. So `a` ends up with two links and `b` with one.
    Positive* other = MakePositive({0.6f, 0.3f});
    std::vector<std::string> seen;
    a->OnConnect.Add([&] { seen.push_back("a connect"); });
    a->OnDisconnect.Add([&] { seen.push_back("a disconnect"); });
    b->OnDisconnect.Add([&] { seen.push_back("b disconnect"); });
    Tick();
    EXPECT_EQ(a->connectCount(), 2) << "each positive counts";
    EXPECT_EQ(b->connectCount(), 1);
    EXPECT_THAT(seen, testing::ElementsAre("a connect")) << "1 to 2 links connects nothing new";

    // There is no tick between this and the checks, so the release has to happen inside the call.
    // `b` loses its only link and reports a disconnect; `a` goes from 2 to 1 and stays connected,
    // so it reports nothing.
    positive->setUseageCount(0);
    EXPECT_FALSE(positive->enabled());
    EXPECT_EQ(positive->connectCount(), 0);
    EXPECT_FALSE(positive->isConnected());
    EXPECT_EQ(positive->GetLineCount(), 0);
    EXPECT_EQ(a->connectCount(), 1);
    EXPECT_EQ(b->connectCount(), 0);
    EXPECT_THAT(seen, testing::ElementsAre("a connect", "b disconnect"));
    // This takes the last link of `a`, from 1 to 0, which is when its disconnect is due.
    other->setUseageCount(0);
    EXPECT_THAT(seen, testing::ElementsAre("a connect", "b disconnect", "a disconnect"));
    // A further tick must not link `a` again, since both positives are now disabled.
    Tick();
    EXPECT_EQ(a->connectCount(), 0);
}

TEST_F(PoleTest, APoleNothingUsesStartsDisabled) {
    Positive* positive = MakePole<Positive>("Idle", {0, 0}, 0);
    Negative* negative = MakePole<Negative>("IdleNegative", {0.5f, 0}, 0);
    EXPECT_FALSE(positive->enabled());
    EXPECT_FALSE(negative->enabled());
    // An enabled positive within range of the idle negative, so the missing link can only come
    // from the negative being disabled.
    MakePositive();
    Tick();
    EXPECT_EQ(negative->connectCount(), 0) << "a disabled negative is no candidate";
    EXPECT_TRUE(poles.nps.empty());
}

// Listeners of the counts that switch poles on and off while a positive walks its links: the
// walk goes on over its own copies, and once the positive is disabled it has let go of all.
TEST_F(PoleTest, ListenersThatChangeThePoleSetWhileItIsWalkedAreSafe) {
    Positive* positive = MakePositive();
    std::vector<Negative*> negatives;
    for (int i = 1; i <= 6; ++i) {
        negatives.push_back(MakeNegative({0.1f * static_cast<float>(i), 0}));
    }
    // `late` and `second` start disabled and in range of the others, so that the listener can
    // bring them in while the walk is under way.
    Negative* late = MakePole<Negative>("Late", {0.05f, 0}, 0);
    Positive* second = MakePole<Positive>("Second", {0, 0.05f}, 0);
    // The third link switches on another negative and another positive, and drops a linked
    // negative; the fifth switches the walking positive off.
    int links = 0;
    positive->OnConnectCount.Add([&] {
        // Counts also change while the positive lets go of its links. Returning here keeps those
        // changes out of `links`, which is meant to count steps of the walk.
        if (!positive->enabled()) {
            return;
        }
        ++links;
        if (links == 3) {
            late->setUseageCount(1);
            second->setUseageCount(1);
            negatives[5]->setUseageCount(0);
        } else if (links == 5) {
            positive->setUseageCount(0);
        }
    });
    Tick();
    EXPECT_FALSE(positive->enabled());
    EXPECT_EQ(positive->connectCount(), 0);
    EXPECT_EQ(positive->GetLineCount(), 0);
    // The second tick lets `second` settle on the pole set that the listener left behind.
    Tick();
    int counted = 0;
    for (Negative* negative : negatives) {
        counted += negative->connectCount();
    }
    counted += late->connectCount();
    EXPECT_EQ(counted, second->connectCount()) << "every count left is one of the second's";
    // Six negatives are left for it: the first five of the row, plus `late`. The sixth of the row
    // was switched off by the listener.
    EXPECT_EQ(second->connectCount(), 6);

    // Disabling from inside a negative's connect, while the new link is being counted.
    positive->setUseageCount(1);
    negatives[0]->OnConnect.Add([&] { positive->setUseageCount(0); });
    // `OnConnect` fires when a negative goes from no links to one. `second` has to let go first,
    // or `negatives[0]` would go from 1 to 2 and the new listener would not run.
    second->setUseageCount(0);
    Tick();
    EXPECT_FALSE(positive->enabled());
    EXPECT_EQ(positive->connectCount(), 0);
    // The link that was being counted when the positive was disabled must be undone on the
    // negative's side too, or its count would stay at 1 with nothing linked to it.
    EXPECT_EQ(negatives[0]->connectCount(), 0);
}

TEST_F(PoleTest, ACallbackThatReplacesTheChosenListDoesNotCutTheFrameShort) {
    Positive* positive = MakePositive();
    std::vector<Negative*> negatives = {MakeNegative({0.2f, 0}), MakeNegative({0.4f, 0}),
                                        MakeNegative({0.6f, 0})};
    int replaced = 0;
    positive->OnConnectCount.Add([&] {
        // Runs after the first link, with two still to come. If the walk read the member list
        // directly, it would carry on over freed storage or stop at one link.
        if (positive->connectCount() == 1) {
            ++replaced;
            // A fresh list in its place frees the one the walk had.
            positive->nps = std::vector<Platform::Ref<Negative>>();
        }
    });
    Tick();
    // Shows that the replacement really took place; without it the checks below would pass even if
    // the callback had not run.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(positive->connectCount(), 3);
    for (Negative* negative : negatives) {
        // `GetNps` has to report all three links although the list was emptied halfway through the
        // frame.
        EXPECT_TRUE(Linked(*positive, negative));
        EXPECT_EQ(negative->connectCount(), 1);
    }
    positive->OnConnectCount.Clear();  // the callback refers to this test's locals
}

TEST_F(PoleTest, ADestroyedNegativeIsUnlinked) {
    Positive* positive = MakePositive();
    Negative* negative = MakeNegative({0.5f, 0});
    Tick();
    ASSERT_EQ(positive->connectCount(), 1);
    // The negative goes away without its use count reaching 0 first, so the positive is left
    // holding a reference to a destroyed object and must drop the link and its line in the next
    // tick.
    world.DestroyImmediate(&negative->entity());
    Tick();
    EXPECT_EQ(positive->connectCount(), 0);
    EXPECT_EQ(positive->GetLineCount(), 0);
}

TEST_F(PoleTest, EventByPoleFiresItsNamesLastToFirstOnItsOwnTarget) {
    using Quorvel::Skill::Func::Bullet::Special::EventByPole;
    using Quorvel::Skill::Func::Bullet::Special::SpecialFamily;
    using Quorvel::Skill::Func::Bullet::Special::SpecialStats;
    Platform::Entity* object = world.CreateEntity("Linked");
    object->transform().setPosition({0.5f, 0, 0});
    auto* events = object->AddComponent<Common::Event::EventTarget>();
    auto* negative = object->AddComponent<Negative>();
    // `EventByPole` finds the pole through this collector on its own object, and fires its names
    // on the `EventTarget` there.
    object->AddComponent<Quorvel::Skill::Pole::PoleCollector>(
        [&](Quorvel::Skill::Pole::PoleCollector& c) {
            c.pole = Platform::Ref<Quorvel::Skill::Pole::Pole>(negative);
        });
    object->AddComponent<EventByPole>([](EventByPole& e) {
        e.connectEvents = {"Charged"};
        e.disconnectEvents = {"First", "Second", "Third"};
    });
    std::vector<std::string> fired;
    events->evt.AddListener([&](std::string name, Platform::Value) { fired.push_back(name); });
    // The counter is shared and outlives a single test, so the end of the test compares against
    // this starting value.
    int64_t before = SpecialStats::ins().Acted(SpecialFamily::Event);
    // This pole is added directly and not through `MakePole`, so it has to be given its use here
    // to become a candidate.
    negative->setUseageCount(1);
    Positive* positive = MakePositive();
    MakePositive({0.4f, 0.1f});
    Tick();
    EXPECT_EQ(negative->connectCount(), 2);
    EXPECT_THAT(fired, testing::ElementsAre("Charged")) << "connected once, by two links";
    // One of two links goes, the negative stays connected, and so no disconnect names may fire.
    positive->setUseageCount(0);
    EXPECT_THAT(fired, testing::ElementsAre("Charged"));
    negative->setUseageCount(0);  // out of the candidates: the other positive lets go
    Tick();
    EXPECT_THAT(fired, testing::ElementsAre("Charged", "Third", "Second", "First"));
    // One act for connecting and one for disconnecting: the three disconnect names together count
    // once.
    EXPECT_EQ(SpecialStats::ins().Acted(SpecialFamily::Event), before + 2);
}

TEST_F(PoleTest, EventByPoleWithoutAPoleStaysQuiet) {
    using Quorvel::Skill::Func::Bullet::Special::EventByPole;
    Platform::Entity* object = world.CreateEntity("Loose");
    object->AddComponent<Common::Event::EventTarget>();
    auto* relay =
        object->AddComponent<EventByPole>([](EventByPole& e) { e.connectEvents = {"Charged"}; });
    // With no collector on the object the reference stays empty, and both creating and destroying
    // the component have to cope with that.
    EXPECT_FALSE(relay->poleCollector);
    world.DestroyImmediate(object);
}

TEST_F(PoleTest, ABundleSwitchesPolesOnAndHearsThemLink) {
    Positive* positive = MakePole<Positive>("Positive", {0, 0}, 0);
    Negative* negative = MakePole<Negative>("Negative", {0.5f, 0}, 0);
    SkillScript script;
    // `SkillScript` is a test fixture used here as a plain helper, so the framework does not run
    // its `SetUp` and `TearDown`; the test has to call both.
    script.SetUp();
    script.Expose("plus", positive->entity());
    script.Expose("minus", negative->entity());
    // The handler is set before either pole is switched on, so it cannot miss the link. It records
    // the count it sees, which shows that the count is raised before the event goes out.
    script.Eval(R"(
        globalThis.heard = [];
        const np = minus.GetPole();
        np.OnConnect = () => heard.push('connect ' + np.connectCount);
        np.useageCount = 1;
        plus.GetPole().useageCount = 1;
    )");
    Tick();
    // The three parts are what was heard, the line count and the connected flag, so "connect 1 1
    // true" also means the handler ran exactly once.
    EXPECT_EQ(script
                  .Eval("heard.join(',') + ' ' + plus.GetPole().GetLineCount() + ' ' + "
                        "plus.GetPole().isConnected")
                  .asString(),
              "connect 1 1 true");
    script.TearDown();
}

// The buff classes positive (8) and negative (9) charge the pole of the holder's collector.
class PoleBuffTest : public BuffWorld {
  protected:
    void SetUp() override {
        BuffWorld::SetUp();
        AddPoles(world, settings, poles);
    }
    Poles poles;
};

TEST_F(PoleBuffTest, PoleBuffsRaiseTheUseCountWhileTheyLast) {
    // Both classes are tried on a `Negative`. The buff reaches the pole through the collector's
    // base `Pole` reference, so the kind of pole does not matter.
    for (int type : {8, 9}) {
        SCOPED_TRACE(type);
        Platform::Entity* object = world.CreateEntity("Charged");
        auto* events = object->AddComponent<Common::Event::EventTarget>();
        auto* pole = object->AddComponent<Negative>();
        object->AddComponent<Quorvel::Skill::Pole::PoleCollector>(
            [&](Quorvel::Skill::Pole::PoleCollector& c) {
                c.pole = Platform::Ref<Quorvel::Skill::Pole::Pole>(pole);
            });
        auto* holder =
            object->AddComponent<Quorvel::Buff::BuffTarget>([&](Quorvel::Buff::BuffTarget& t) {
                t.eventTarget = Platform::Ref<Common::Event::EventTarget>(events);
            });
        // The ids are defined again in each pass with that pass's class.
        Define(20001, "Charge", {type});
        Define(20004, "Charge2", {type});
        attrs[{20001, "duration"}] = 500;
        attrs[{20001, "layer"}] = 1;
        attrs[{20004, "duration"}] = 1000;
        attrs[{20004, "layer"}] = 1;
        EXPECT_FALSE(pole->enabled());
        holder->AddBuff(20001);
        holder->AddBuff(20004);
        EXPECT_EQ(pole->useageCount(), 2);
        EXPECT_TRUE(pole->enabled());
        // At 0.7 s the 500 ms buff has ended and the 1000 ms one has not, so one use is left and
        // the pole stays enabled. The next step reaches 1.2 s, past both.
        TickSeconds(0.7f);
        EXPECT_EQ(pole->useageCount(), 1);
        TickSeconds(0.5f);
        EXPECT_EQ(pole->useageCount(), 0);
        EXPECT_FALSE(pole->enabled());
        // Removes this pass's holder, so that the next pass starts with a fresh pole at a use
        // count of 0.
        world.DestroyImmediate(object);
    }
}

}  // namespace
}  // namespace BattleTest
