/*
 * Puts a skill button together with its counters, clips and cancel button, and follows it through
 * binding, casting, running and cooling down. Tests act either through clicks or directly on the
 * skill and cool-down services, then read the labels, visibility and interactivity. State such as
 * interactivity changes at once, while the counters' texts need a tick to show a new time. Clip
 * checks consume what they see, so their order matters.
 */
#include "gameplay/stage/skill_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../skill/skill_world.h"
#include "common/animation/clip_player_by_name.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace BattleTest {
namespace {

using Quorvel::UI::ActiveSkillBtn;
using Quorvel::UI::SkillCdText;
using Quorvel::UI::SkillDuringText;

constexpr int kLong = 11;     // 4 s duration
constexpr int kInstant = 12;  // no duration
constexpr int kShort = 13;    // 1 s duration

// The HUD's skill button as a battle scene lays it out: the button with its icon, flash clip,
// cancel button, "onActive" clip and the two counters.
class SkillButtonTest : public SkillWorld {
  protected:
    void SetUp() override {
        SkillWorld::SetUp();
        cdLabel = Labelled<SkillCdText>("CdText", cdText);
        duringLabel = Labelled<SkillDuringText>("DuringText", duringText);
        flash = Clips("Flash", "Flash");
        onActive = Clips("DuringAni", "onActive");
        onActive->entity().SetActive(false);  // shown only while a duration runs
        cancel = world.CreateEntity("Cancel")->AddComponent<Platform::UI::Button>();
        icon = world.CreateEntity("Icon")->AddComponent<Platform::UI::Image>();
        Platform::Entity* object = world.CreateEntity("SkillButton");
        btn = object->AddComponent<Platform::UI::Button>();
        // The references are set in the initialiser because the button uses them while it is being
        // created: the cancel button is already hidden when the first test looks.
        button = object->AddComponent<ActiveSkillBtn>([this](ActiveSkillBtn& b) {
            b.icon = Platform::Ref<Platform::UI::Image>(icon);
            b.cdText = Platform::Ref<SkillCdText>(cdText);
            b.duringText = Platform::Ref<SkillDuringText>(duringText);
            b.ani = Platform::Ref<Common::Animation::ClipPlayerByName>(flash);
            b.duringAni = Platform::Ref<Common::Animation::ClipPlayerByName>(onActive);
            b.btnCancelForce = Platform::Ref<Platform::UI::Button>(cancel);
        });
    }

    // The counter is given no reference to its label; it works on the one that sits on the same
    // object, so the label is added first. The label is returned and the counter handed back
    // through the parameter, which lets one call fill both fields.
    template <class Counter>
    Platform::UI::Label* Labelled(const std::string& name, Counter*& counter) {
        Platform::Entity* object = world.CreateEntity(name);
        auto* label = object->AddComponent<Platform::UI::Label>();
        counter = object->AddComponent<Counter>();
        return label;
    }

    // The clip is registered under its own name and lasts 0.3 s. The player goes on the same
    // object before the component that plays through it.
    Common::Animation::ClipPlayerByName* Clips(const std::string& name, const std::string& clip) {
        Platform::Entity* object = world.CreateEntity(name);
        object->AddComponent<Platform::AnimationPlayer>();
        return object->AddComponent<Common::Animation::ClipPlayerByName>(
            [clip](Common::Animation::ClipPlayerByName& named) {
                named.anis = {{clip, std::make_shared<Platform::AnimationClip>(clip, 0.3f)}};
            });
    }

    // Whether the clip of `clips` is playing; stops it, so that the next play shows anew.
    static bool Played(Common::Animation::ClipPlayerByName* clips) {
        // Without a player nothing can be playing, so the answer is false rather than a crash.
        Platform::AnimationPlayer* player = clips->anierComp.get();
        bool playing = player && player->isPlaying();
        if (player) {
            player->Stop();
        }
        return playing;
    }

    bool CancelShown() const { return cancel->entity().activeSelf(); }
    bool DuringShown() const { return onActive->entity().activeSelf(); }

    Platform::UI::Label* cdLabel = nullptr;
    Platform::UI::Label* duringLabel = nullptr;
    SkillCdText* cdText = nullptr;
    SkillDuringText* duringText = nullptr;
    Common::Animation::ClipPlayerByName* flash = nullptr;
    Common::Animation::ClipPlayerByName* onActive = nullptr;
    Platform::UI::Button* cancel = nullptr;
    Platform::UI::Image* icon = nullptr;
    Platform::UI::Button* btn = nullptr;
    ActiveSkillBtn* button = nullptr;
};

TEST(SkillCdTextFormat, OneDecimalRoundedHalfAwayFromZero) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 3.25 is exact in binary and so a true tie, which must go up to 3.3 and not to the even 3.2.
    // -0.02 rounds to zero and must lose its sign, while -0.26 keeps it.
    for (Case c : {Case{3.21f, "3.2"}, Case{3.25f, "3.3"}, Case{12, "12.0"}, Case{0.04f, "0.0"},
                   Case{-0.02f, "0.0"}, Case{-0.26f, "-0.3"}, Case{0.05f, "0.1"}}) {
        EXPECT_EQ(SkillCdText::Format(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(SkillButtonTest, ACoolDownShowsItsSecondsAndEndsInteractiveWithAFlash) {
    EXPECT_FALSE(CancelShown()) << "hidden when created";
    // Hidden on purpose, so that the next check shows that binding turns the button on.
    button->entity().SetActive(false);
    button->setId(kInstant);
    EXPECT_TRUE(button->entity().activeSelf()) << "binding shows the button";
    EXPECT_FALSE(button->isDuringType);
    skill->ActiveSkillCd(kInstant, 2);
    EXPECT_FALSE(btn->interactable);
    // The button is locked as soon as the cool-down starts, but the text waits for the next tick.
    EXPECT_EQ(cdLabel->text, "");
    // Chosen so that one short tick still leaves a value that rounds to 3.2.
    cd->cds.Set(kInstant, 3.23f);
    Tick();
    EXPECT_EQ(cdLabel->text, "3.2");
    // Discards any earlier flash, so that the next check can only see the one from the reduction.
    Played(flash);
    cd->Reduce(kInstant, 3);
    EXPECT_TRUE(Played(flash)) << "a reduction flashes";
    // Less than 0.23 s is left after the reduction, which twelve ticks outlast. The check above
    // stopped the clip, so the flash seen below belongs to the end of the cool-down.
    Tick(12);
    EXPECT_EQ(cdLabel->text, "");
    EXPECT_TRUE(btn->interactable);
    EXPECT_TRUE(Played(flash));
}

TEST_F(SkillButtonTest, AClickCastsAndADurationSkillShowsItsCancelUntilTheEnd) {
    std::vector<int> cast;
    std::vector<int> over;
    env->gameEvent.ActiveSkill.AddListener([&](int id) { cast.push_back(id); });
    env->gameEvent.ActiveSkillOver.AddListener([&](int id) { over.push_back(id); });
    button->setId(kLong);
    EXPECT_TRUE(button->isDuringType);
    btn->Click();
    EXPECT_THAT(cast, testing::ElementsAre(kLong));
    EXPECT_TRUE(CancelShown());
    EXPECT_TRUE(DuringShown());
    EXPECT_TRUE(Played(onActive));
    Tick();
    // One tick has already passed, but anything from 3.95 s up still rounds to 4.0; five more
    // ticks bring it below that.
    EXPECT_EQ(duringLabel->text, "4.0");
    Tick(5);
    EXPECT_EQ(duringLabel->text, "3.9");
    // Clears the flash clip before the lengthening, as its result would otherwise be ambiguous.
    Played(flash);
    skill->AddActiveSkillDuring(kLong, 1);
    EXPECT_TRUE(Played(flash)) << "lengthening flashes";

    // Cancelling ends the skill itself and not just its display: the event carries the id, the
    // skill is off, and the text and both objects are cleared without a tick.
    cancel->Click();
    EXPECT_THAT(over, testing::ElementsAre(kLong));
    EXPECT_FALSE(skill->IsActiveSkillOn(kLong));
    EXPECT_FALSE(CancelShown());
    EXPECT_FALSE(DuringShown());
    EXPECT_EQ(duringLabel->text, "");
}

TEST_F(SkillButtonTest, AnInstantSkillShowsNoCancel) {
    button->setId(kInstant);
    // With no duration there is nothing to cancel, so the click leaves both objects hidden.
    btn->Click();
    EXPECT_FALSE(CancelShown());
    EXPECT_FALSE(DuringShown());
    skill->ActiveSkillCd(kInstant);
    btn->Click();  // not interactive while cooling
    EXPECT_FALSE(CancelShown());
}

TEST_F(SkillButtonTest, RebindingStopsTheReactionsToTheOldSkill) {
    button->setId(kShort);
    button->setId(kInstant);
    // Only the old skill cools here. A listener left over from the first binding would lock the
    // button or fill the label.
    skill->ActiveSkillCd(kShort, 5);
    Tick();
    EXPECT_TRUE(btn->interactable);
    EXPECT_EQ(cdLabel->text, "");
    // The same call for the bound skill does lock the button, so the silence above was not a dead
    // connection.
    skill->ActiveSkillCd(kInstant, 5);
    EXPECT_FALSE(btn->interactable);
    Tick();
    EXPECT_EQ(cdLabel->text, "5.0");
}

TEST_F(SkillButtonTest, BindingClearsTheCoolDownAndAnUnknownIdFailsAfterTheSteps) {
    // The cool-down starts before the binding, which then ends it in the service too, not just on
    // the button.
    skill->ActiveSkillCd(kShort, 5);
    button->setId(kShort);
    EXPECT_FALSE(cd->IsCding(kShort));
    EXPECT_TRUE(btn->interactable);
    button->entity().SetActive(false);
    // The throw comes late: the button has by then been shown and has taken the id. A caller that
    // catches it is left with a visible button bound to 999.
    EXPECT_ANY_THROW(button->setId(999));
    EXPECT_TRUE(button->entity().activeSelf());
    EXPECT_EQ(button->id(), 999);
}

TEST_F(SkillButtonTest, CountersWithoutAnActiveSkillStayUnbound) {
    // Taken away before the counter exists. The local pointer still reaches the skill, so a real
    // cool-down can run below.
    env->activeSkill = nullptr;
    Platform::Entity* object = world.CreateEntity("Loose");
    auto* label = object->AddComponent<Platform::UI::Label>();
    label->text = "old";
    auto* loose = object->AddComponent<SkillCdText>();
    loose->setId(kShort);
    // Even without a skill to listen to, binding wipes the old text.
    EXPECT_EQ(label->text, "");
    skill->ActiveSkillCd(kShort, 5);
    Tick();
    EXPECT_EQ(label->text, "");
}

}  // namespace
}  // namespace BattleTest
