/*
 * Runs the HUD pieces in a simulated battle world and checks what a player would see: clock text,
 * floating damage numbers, the camera over endless ground, and arrows that point to far objects.
 * The tests build a component from templates registered by the fixture, call it or trigger a hub
 * event, then advance time in ticks of 0.02 s before reading labels, clips and positions. Adding a
 * number, an arrow or the ground gives back a task, so results are read after some ticks. The last
 * fixture drives the same objects from a script, stacked on the arrow fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/func/camera_follow_2d.h"
#include "common/utils/text.h"
#include "gameplay/enemy/live.h"
#include "gameplay/stage/add_direction_arrow_on_enable.h"
#include "gameplay/stage/direction_arrow.h"
#include "gameplay/stage/direction_arrow_item.h"
#include "gameplay/stage/flow_up_number.h"
#include "gameplay/stage/flow_up_number_item.h"
#include "gameplay/stage/infinite_map.h"
#include "gameplay/stage/time_text.h"
#include "platform/js/call.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "reflect/gameplay/register.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"
#include "tests/gameplay/battle_world.h"
#include "tests/gameplay/number_template.h"

namespace {

// An arrow: a rectangle with a head rectangle and an icon.
const char* kArrowTemplate = R"({ "object": {
  "name": "Arrow",
  "components": [
    { "type": "Platform::UI::RectTransform" },
    { "type": "Quorvel::UI::DirectionArrowItem",
      "fields": { "sub": { "$ref": "Arrow/Head", "component": "Platform::UI::RectTransform" },
                  "icon": { "$ref": "Arrow/Icon", "component": "Platform::UI::Image" } } } ],
  "children": [
    { "name": "Head", "components": [ { "type": "Platform::UI::RectTransform" } ] },
    { "name": "Icon", "components": [ { "type": "Platform::UI::Image" } ] } ] } })";

// A 10 x 10 ground tile.
const char* kTileTemplate = R"({ "object": { "name": "Tile", "components": [
  { "type": "Common::Func::BoundsDefine",
    "fields": { "bounds": { "center": [0, 0, 0], "size": [10, 10, 1] } } } ] } })";

// Extends the battle world with the HUD templates and with helpers that inspect a number display
// from outside, through its child entities.
class HudTest : public BattleTest::BattleWorld {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        content.Write("templates/number.json", TestTemplates::kNumberTemplate);
        content.Write("templates/arrow.json", kArrowTemplate);
        // The last field is the key by which an AssetReference finds the entry: MakeNumbers uses
        // "hud-number", the arrow layer "hud-arrow" and the ground test "hud-tile". The path must
        // equal the one passed to content.Write.
        entries.push_back({"Number", "template", "templates/number.json", {}, "", "hud-number"});
        entries.push_back({"Arrow", "template", "templates/arrow.json", {}, "", "hud-arrow"});
        content.Write("templates/tile.json", kTileTemplate);
        entries.push_back({"Tile", "template", "templates/tile.json", {}, "", "hud-tile"});
    }

    // With the default ranges of 0 a number lands exactly where it was asked for, which the enemy
    // damage test relies on. A test of the scatter passes its own ranges.
    GamePlay::Func::FlowUpNumber* MakeNumbers(float rangeX = 0, float rangeY = 0) {
        return world.CreateEntity("Numbers")->AddComponent<GamePlay::Func::FlowUpNumber>(
            [=](GamePlay::Func::FlowUpNumber& numbers) {
                numbers.asset = Platform::AssetReference("hud-number");
                numbers.ranRangeX = rangeX;
                numbers.ranRangeY = rangeY;
            });
    }

    // The numbers shown under `numbers`: active children with an item.
    std::vector<GamePlay::Func::FlowUpNumberItem*> Shown(GamePlay::Func::FlowUpNumber& numbers) {
        std::vector<GamePlay::Func::FlowUpNumberItem*> shown;
        for (size_t i = 0; i < numbers.transform().childCount(); ++i) {
            Platform::Entity& child = numbers.transform().GetChild(i)->entity();
            auto* item = child.GetComponent<GamePlay::Func::FlowUpNumberItem>();
            // A number whose clip has ended is kept inactive for reuse, so its existence alone
            // does not mean it can be seen.
            if (child.activeSelf() && item) {
                shown.push_back(item);
            }
        }
        return shown;
    }

    // The name under which the number's playing clip is listed, or "" when none plays.
    static std::string Playing(GamePlay::Func::FlowUpNumberItem& item) {
        // The state is null-checked because an item may hold none; a state that has stopped
        // playing counts the same as no state.
        Platform::AnimationState* state = item.aniState.get();
        if (!state || !state->isPlaying) {
            return "";
        }
        // The state knows its clip but not the name it is listed under, so the name is found by
        // comparing clips with the entries of the item's clip list.
        for (const auto& [name, clip] : item.ani->dic) {
            if (clip == state->clip()) {
                return name;
            }
        }
        // A clip is playing but is not in the list. "?" differs from the empty result and from the
        // clip names the tests expect, so such a case cannot pass for either.
        return "?";
    }
};

TEST(TimeTextFormat, MinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        int second;
        const char* text;
    };
    // The values sit on both sides of the minute: 59 stays "00:59" and 60 turns into "01:00". 6000
    // s is 100 minutes, which shows that two digits are a minimum width and that minutes do not
    // roll over into hours.
    for (Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{75, "01:15"},
                   Case{6000, "100:00"}}) {
        EXPECT_EQ(Quorvel::UI::TimeText::Format(c.second), c.text) << c.second;
    }
}

TEST_F(HudTest, TheClockShowsTheHubsSeconds) {
    Platform::Entity* clock = world.CreateEntity("Clock");
    auto* label = clock->AddComponent<Platform::UI::Label>();
    // TimeText is handed no label, yet the text of this one changes: the two work together by
    // sitting on the same entity.
    clock->AddComponent<Quorvel::UI::TimeText>();
    Tick(50);  // one second of game time
    EXPECT_EQ(label->text, "00:01");
    // Triggering the event by hand sets the clock to 75 s at once, without running 75 s of game
    // time.
    env->gameEvent.SecondAlert.Trigger(75);
    EXPECT_EQ(label->text, "01:15");
    world.DestroyImmediate(clock);
    // Nothing is asserted after this call; the test passes if triggering the event without the
    // clock returns normally.
    env->gameEvent.SecondAlert.Trigger(76);  // the destroyed clock no longer listens
}

TEST_F(HudTest, ANumberIsShownScatteredUnderTheDisplayThenGoesBackToItsPool) {
    GamePlay::Func::FlowUpNumber* numbers = MakeNumbers(1, 2);
    // Scripted random values replace chance: the first is the x offset and the second the y
    // offset, so (10, 20) becomes (10 + 0.5, 20 - 2) = (10.5, 18).
    Platform::Random::Instance().Script({0.5, -2});
    Platform::Task<void> added =
        numbers->AddNumber({10, 20, 0}, "42", Platform::Color(1, 0, 0, 1), false);
    // The template may need some frames to load. Stopping as soon as the task completes keeps the
    // clip near its start, so that the later wait of 26 ticks measures the clip and not the
    // loading.
    for (int i = 0; i < 10 && !added.IsCompleted(); ++i) {
        Tick();
    }
    ASSERT_TRUE(added.IsCompleted());
    std::vector<GamePlay::Func::FlowUpNumberItem*> shown = Shown(*numbers);
    ASSERT_EQ(shown.size(), 1u);
    GamePlay::Func::FlowUpNumberItem* item = shown[0];
    glm::vec3 at = item->transform().position();
    EXPECT_FLOAT_EQ(at.x, 10.5f);
    EXPECT_FLOAT_EQ(at.y, 18);
    EXPECT_EQ(item->Text->text, "42");
    EXPECT_EQ(item->Text->color, Platform::Color(1, 0, 0, 1));
    EXPECT_EQ(Playing(*item), "FlowUp");
    // 26 ticks of 0.02 s make 0.52 s.
    Tick(26);  // past 0.5 s
    EXPECT_FALSE(item->entity().activeSelf());
    EXPECT_TRUE(Shown(*numbers).empty());

    // The recycled number plays its clip again, and ends once again.
    numbers->AddNumber({0, 0, 0}, "7", Platform::Color(1), true);
    Tick(2);
    ASSERT_EQ(Shown(*numbers).size(), 1u);
    // Getting the same pointer back proves reuse: the pool handed out the first item again instead
    // of making a second one.
    EXPECT_EQ(Shown(*numbers)[0], item);
    EXPECT_EQ(Playing(*item), "CritFlowUp");
    Tick(30);
    EXPECT_TRUE(item->entity().activeSelf());  // 0.8 s not over yet at 0.62 s
    // Together with the ticks above this makes 44 ticks, or 0.88 s since the number was added,
    // which is past the 0.8 s of the critical clip.
    Tick(12);
    EXPECT_FALSE(item->entity().activeSelf());
}

// Runs one enemy through a table of hits. The clip follows the critical flag and the colour
// follows the element; zero damage, negative damage and a switched-off display each show nothing,
// even when the hit is critical.
TEST_F(HudTest, AnEnemyShowsItsDamageAtItsHitColliderInTheElementsColour) {
    struct Case {
        int damage;
        int element;
        bool crit;
        bool show;
        const char* clip;  // nothing shown when null
        const char* hex;
    };
    const Case cases[] = {
        {12, 0, false, true, "FlowUp", "#FFFFFF"}, {18, 1, true, true, "CritFlowUp", "#FF6161"},
        {5, 2, false, true, "FlowUp", "#80DCFF"},  {9, 3, false, true, "FlowUp", "#D780FF"},
        {0, 1, true, true, nullptr, ""},           {-4, 0, false, true, nullptr, ""},
        {30, 0, false, false, nullptr, ""},
    };
    GamePlay::Func::FlowUpNumber* numbers = MakeNumbers();
    // The hub gets the display before the enemy is spawned, and the assertion below checks that
    // the spawned enemy refers to that same display.
    env->flowUpNumber = numbers;
    Quorvel::Enemy::Live* enemy = Spawn(1, glm::vec2(4, 2));
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->flowUpNumber.get(), numbers);
    for (const Case& c : cases) {
        // The collider is placed at (4, 3), apart from the spawn point (4, 2), so the position
        // check can tell which of the two the number uses. It is set again for each case because
        // ticks run in between.
        enemy->colliderAvatar->transform().setPosition({4, 3, 0});
        enemy->showDamge = c.show;
        enemy->ShowDamage(c.damage, c.element, c.crit);
        Tick(3);
        std::vector<GamePlay::Func::FlowUpNumberItem*> shown = Shown(*numbers);
        if (!c.clip) {
            EXPECT_TRUE(shown.empty()) << c.damage;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.damage;
        GamePlay::Func::FlowUpNumberItem* item = shown[0];
        EXPECT_EQ(Playing(*item), c.clip) << c.damage;
        EXPECT_EQ(item->Text->text, Common::Utils::SpriteTextNumber(c.damage));
        EXPECT_EQ(item->Text->color, Common::Utils::HexToColor(c.hex)) << c.damage;
        EXPECT_EQ(glm::vec2(item->transform().position()), glm::vec2(4, 3));
        // Hides the number by hand instead of waiting for its clip, so that the next case starts
        // with nothing shown and its count covers its own number alone.
        item->entity().SetActive(false);
    }
}

TEST_F(HudTest, TheHundredAndFirstLiveNumberIsDropped) {
    GamePlay::Func::FlowUpNumber* numbers = MakeNumbers();
    std::vector<Platform::Task<void>> adds;
    // One call more than the limit, with texts from "0" to "100". All the calls are made before
    // the first tick, so no earlier number can end and free its place.
    for (int i = 0; i < GamePlay::Func::FlowUpNumber::kLimit + 1; ++i) {
        adds.push_back(numbers->AddNumber({0, 0, 0}, std::to_string(i), Platform::Color(1), false));
    }
    Tick(3);
    // Going over the limit is not an error: the task of the dropped number completes without a
    // fault, just like the others.
    for (const Platform::Task<void>& add : adds) {
        EXPECT_TRUE(add.IsCompleted());
        EXPECT_FALSE(add.IsFaulted());
    }
    std::vector<GamePlay::Func::FlowUpNumberItem*> shown = Shown(*numbers);
    ASSERT_EQ(shown.size(), 100u);
    for (GamePlay::Func::FlowUpNumberItem* item : shown) {
        // The text "100" belongs to the last call, so its absence shows that the newest number is
        // dropped and the earlier ones are kept.
        EXPECT_NE(item->Text->text, "100");
    }
    // Once they went back, there is room again.
    Tick(30);
    EXPECT_TRUE(Shown(*numbers).empty());
    numbers->AddNumber({0, 0, 0}, "again", Platform::Color(1), false);
    Tick(2);
    EXPECT_EQ(Shown(*numbers).size(), 1u);
}

TEST_F(HudTest, AFixedLabelShowsForOneFlowUpThenHides) {
    Platform::Entity* fixed = world.CreateEntity("Fixed");
    fixed->AddComponent<Platform::AnimationPlayer>();
    auto* clips = fixed->AddComponent<Common::Animation::ClipPlayerByName>(
        [](Common::Animation::ClipPlayerByName& named) {
            // 0.4 s is 20 ticks; the tick counts further down are chosen around this length.
            named.anis = {{"FlowUp", std::make_shared<Platform::AnimationClip>("FlowUp", 0.4f)}};
        });
    Platform::Entity* textObject = world.CreateEntity("Text");
    textObject->transform().SetParent(&fixed->transform());
    auto* label = textObject->AddComponent<Platform::UI::Label>();
    // The text starts hidden, so the first check after Show proves that Show itself turns it on.
    textObject->SetActive(false);
    auto* shown = fixed->AddComponent<GamePlay::Func::FlowUpNumberFixed>(
        [&](GamePlay::Func::FlowUpNumberFixed& f) {
            f.Text = Platform::Ref<Platform::UI::Label>(label);
            f.ani = Platform::Ref<Common::Animation::ClipPlayerByName>(clips);
        });
    shown->Show("Level up", Platform::Color(0, 1, 0, 1));
    EXPECT_TRUE(textObject->activeSelf());
    EXPECT_EQ(label->text, "Level up");
    Tick(10);
    shown->Show("Again", Platform::Color(1));  // restarts the clip
    // 25 ticks, or 0.5 s, have now passed since the first Show, longer than the clip. The text is
    // still visible only because the second Show started the clip over.
    Tick(15);
    EXPECT_TRUE(textObject->activeSelf());
    // 21 ticks, or 0.42 s, since the second Show: the restarted clip is over and the text must be
    // hidden.
    Tick(6);
    EXPECT_FALSE(textObject->activeSelf());
}

TEST_F(HudTest, TheHubKeepsTheCameraFollowerInsideTheViewsClampArea) {
    auto* follower = camera->entity().AddComponent<Common::Func::CameraFollow2D>();
    env->cameraFollow = Platform::Ref<Common::Func::CameraFollow2D>(follower);
    wall->rect = Platform::Rect{0, 0, 60, 40};
    // The rectangle was changed directly on the wall, so the event has to be raised by hand for
    // the hub to work out the clamp area and pass it to the follower.
    wall->OnSizeChange.Invoke();
    EXPECT_EQ(follower->clampRect.x, env->viewRect.clampRect.x);
    EXPECT_EQ(follower->clampRect.y, env->viewRect.clampRect.y);
    EXPECT_EQ(follower->clampRect.width, env->viewRect.clampRect.width);
    EXPECT_EQ(follower->clampRect.height, env->viewRect.clampRect.height);
    // The view is 20 x 10: the camera centre stays 10 from the sides, 5 from top and bottom.
    EXPECT_FLOAT_EQ(follower->clampRect.x, 10);
    // The arena is 60 wide, and 10 is kept free on each side: 60 - 2 * 10 = 40.
    EXPECT_FLOAT_EQ(follower->clampRect.width, 40);
}

TEST_F(HudTest, TheCameraFollowsTheHeroOverTheEndlessGround) {
    auto* follower = camera->entity().AddComponent<Common::Func::CameraFollow2D>(
        [this](Common::Func::CameraFollow2D& f) {
            f.target = Platform::Ref<Platform::Entity>(player);
            f.speed = 0.1f;
        });
    env->cameraFollow = Platform::Ref<Common::Func::CameraFollow2D>(follower);
    // Raised after the follower is attached to the hub, so that it receives the clamp area of the
    // current arena; the second half of the test depends on that limit.
    wall->OnSizeChange.Invoke();
    auto* ground = world.CreateEntity("Ground")->AddComponent<GamePlay::Func::InfiniteMap>();
    env->infiniteMap = Platform::Ref<GamePlay::Func::InfiniteMap>(ground);
    Platform::Task<void> laid = ground->SetTile(Platform::AssetReference("hud-tile"), nullptr);
    Tick(10);
    ASSERT_TRUE(laid.IsCompleted());
    ASSERT_FALSE(laid.IsFaulted());
    // This point is well inside the clamp area, so the camera is expected to reach the hero on
    // both axes.
    player->transform().setPosition({27, -18, 0});
    Tick(150);  // 3 s: the camera settles, the ground has been checked since
    glm::vec3 at = camera->transform().position();
    EXPECT_NEAR(at.x, 27, 0.05);
    EXPECT_NEAR(at.y, -18, 0.05);
    EXPECT_FLOAT_EQ(at.z, 0);  // its own depth
    // The arena runs from -50 to 50: past its edge, the camera stops where the view fits.
    player->transform().setPosition({70, 60, 0});
    // The hero stands beyond the arena on both axes. With half a view of 10 by 5, the camera may
    // go no further than 50 - 10 = 40 and 50 - 5 = 45.
    Tick(150);
    at = camera->transform().position();
    EXPECT_NEAR(at.x, 40, 1e-3);
    EXPECT_NEAR(at.y, 45, 1e-3);
    ASSERT_NE(ground->centerTile(), nullptr);
    glm::vec3 centre = ground->centerTile()->transform().position();
    // Tiles are 10 wide, so a camera within 5 of the tile's centre on each axis stands over that
    // tile.
    EXPECT_LE(std::abs(centre.x - at.x), 5.0f);
    EXPECT_LE(std::abs(centre.y - at.y), 5.0f);
}

// The arrow layer on an overlay canvas over the 2000 x 1000 screen, inset 100 pixels in all.
class ArrowTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        Platform::UI::RectTransform* layer = Platform::UI::CreateRect(world, "Arrows");
        canvas = layer->entity().AddComponent<Platform::UI::Canvas>();
        arrows = layer->entity().AddComponent<Quorvel::UI::DirectionArrow>(
            [this](Quorvel::UI::DirectionArrow& a) {
                a.canvas = Platform::Ref<Platform::UI::Canvas>(canvas);
                a.TemplateItem = Platform::AssetReference("hud-arrow");
                a.offsetWidth = 100;
                a.offsetHeight = 100;
            });
        // One tick lets the layer get ready, since the frame test reads the arrow layer's points
        // without ticking first.
        Tick();
    }

    // Adds an arrow and ticks up to ten times until its task is done. Returns null when the task
    // does not finish, when it fails, or when no arrow under the layer has this target, so callers
    // assert on the result first.
    Quorvel::UI::DirectionArrowItem* AddArrowFor(Platform::Entity* target) {
        Platform::Task<void> added = arrows->AddArrow(target, 0, nullptr);
        for (int i = 0; i < 10 && !added.IsCompleted(); ++i) {
            Tick();
        }
        if (!added.IsCompleted() || added.IsFaulted()) {
            return nullptr;
        }
        for (size_t i = arrows->transform().childCount(); i-- > 0;) {
            auto* item = arrows->transform()
                             .GetChild(i)
                             ->entity()
                             .GetComponent<Quorvel::UI::DirectionArrowItem>();
            // The match is made on the target because the layer can hold several arrows, among
            // them recycled ones.
            if (item && item->target.get() == target) {
                return item;
            }
        }
        return nullptr;
    }

    Platform::UI::Canvas* canvas = nullptr;
    Quorvel::UI::DirectionArrow* arrows = nullptr;
};

TEST_F(ArrowTest, TheFrameIsTheScreenInsetByHalfTheOffsetsOnEachSide) {
    // Half of the 100 pixel offset goes to each side: x runs from 50 to 1950 and y from 50 to 950.
    // The corners are listed from the lower left by way of the upper left, in screen pixels.
    const auto& frame = *arrows->pointsContainer;
    ASSERT_EQ(frame.points.size(), 4u);
    EXPECT_EQ(frame.points[0], glm::vec2(50, 50));
    EXPECT_EQ(frame.points[1], glm::vec2(50, 950));
    EXPECT_EQ(frame.points[2], glm::vec2(1950, 950));
    EXPECT_EQ(frame.points[3], glm::vec2(1950, 50));
    EXPECT_EQ(frame.center, glm::vec2(1000, 500));
}

TEST_F(ArrowTest, AnOffScreenTargetToTheRightPinsTheArrowOnTheRightEdgePointingOut) {
    Platform::Entity* target = world.CreateEntity("Far");
    // The view reaches 10 units to each side of the camera, so x = 30 lies far outside it.
    target->transform().setPosition({30, 0, 0});
    Quorvel::UI::DirectionArrowItem* arrow = AddArrowFor(target);
    ASSERT_NE(arrow, nullptr);
    Tick();
    glm::vec3 local = arrow->transform().localPosition();
    // Local positions count from the middle of the screen: the right edge of the frame at 1950
    // minus the centre at 1000 gives 950.
    EXPECT_NEAR(local.x, 950, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The angle grows counter-clockwise from straight up, so a head that points right stands at
    // 270 degrees.
    EXPECT_NEAR(arrow->sub->transform().localEulerAngles().z, 270, 1e-3);
    EXPECT_TRUE(arrow->sub->entity().activeSelf());
    EXPECT_TRUE(arrow->icon->enabled());
    EXPECT_FLOAT_EQ(arrow->icon->color.a, 0);  // no sprite given: no picture

    // Back on the screen: the arrow rests on the target, head and icon hidden.
    target->transform().setPosition({2, 1, 0});
    Tick();
    local = arrow->transform().localPosition();
    // The 2000 pixel screen shows 20 world units, so one unit is 100 pixels and the target at (2,
    // 1) maps to (200, 100).
    EXPECT_NEAR(local.x, 200, 1e-3);
    EXPECT_NEAR(local.y, 100, 1e-3);
    EXPECT_FALSE(arrow->sub->entity().activeSelf());
    EXPECT_FALSE(arrow->icon->enabled());
}

TEST_F(ArrowTest, ArrowsGoBackToTheirPoolWhenTheTargetIsInactiveOrDestroyed) {
    Platform::Entity* hidden = world.CreateEntity("Hidden");
    hidden->transform().setPosition({30, 0, 0});
    Quorvel::UI::DirectionArrowItem* first = AddArrowFor(hidden);
    ASSERT_NE(first, nullptr);
    // The target still exists here and is merely inactive; the second half of the test covers a
    // target that is gone.
    hidden->SetActive(false);
    Tick();
    EXPECT_FALSE(first->entity().activeSelf());

    Platform::Entity* doomed = world.CreateEntity("Doomed");
    doomed->transform().setPosition({-30, 0, 0});
    Quorvel::UI::DirectionArrowItem* second = AddArrowFor(doomed);
    ASSERT_EQ(second, first);  // the recovered arrow serves again
    EXPECT_TRUE(second->entity().activeSelf());
    // The target disappears while the arrow still refers to it, so the next tick has to notice the
    // missing target and release the arrow.
    world.DestroyImmediate(doomed);
    Tick();
    EXPECT_FALSE(second->entity().activeSelf());
}

TEST_F(ArrowTest, AnObjectGetsItsArrowTwoHundredMillisecondsAfterItIsEnabled) {
    env->directionArrow = Platform::Ref<Quorvel::UI::DirectionArrow>(arrows);
    Platform::Entity* chest = world.CreateEntity("Chest");
    chest->transform().setPosition({0, 30, 0});
    chest->AddComponent<Quorvel::UI::AddDirectionArrowOnEnable>();
    world.time().setTimeScale(0);  // the wait is in real time
    // Nine ticks stay just short of the 0.2 s delay, and the three after them bring the total to
    // 0.24 s. With the time scale at 0, a wait in game time would never end.
    Tick(9);                       // 0.18 s
    EXPECT_EQ(arrows->transform().childCount(), 0u);
    Tick(3);
    ASSERT_EQ(arrows->transform().childCount(), 1u);
    auto* arrow =
        arrows->transform().GetChild(0)->entity().GetComponent<Quorvel::UI::DirectionArrowItem>();
    EXPECT_EQ(arrow->target.get(), chest);
    // The chest is straight above the camera. The comparison is on plain numbers, so 360 is
    // expected as such; an angle of 0 would fail although it points the same way.
    EXPECT_NEAR(arrow->sub->transform().localEulerAngles().z, 360, 1e-3);
}

}  // namespace

namespace {

// What a bundle author does with the HUD's types through their wrappers.
class HudFromScriptsTest : public ArrowTest {
  protected:
    // A script test used as a member, so that one test can own both a battle world and a script
    // environment. Inside this class env means the script environment, not the hub that the outer
    // fixture calls env.
    class Script : public TestSupport::JsTest {
      public:
        void SetUp() override {
            JsTest::SetUp();
            Platform::Js::BindRegistry(
                *env, TestSupport::LastingRegistry<
                          &Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes>());
        }
        void TearDown() override { env.reset(); }
        // The base class leaves the test body abstract, so an empty one is needed before an object
        // of this class can be created.
        void TestBody() override {}
        using JsTest::Eval;
        using JsTest::EvalFunction;
        // Uses the same step as the world's tick, which keeps both clocks level when a test
        // advances them in turn.
        void Tick() { env->Tick(0.02); }
    };

    void SetUp() override {
        ArrowTest::SetUp();
        script.SetUp();
    }
    // Reverse order of SetUp: the script environment goes first, while the world objects its
    // wrappers refer to still exist.
    void TearDown() override {
        script.TearDown();
        ArrowTest::TearDown();
    }
    template <class T>
    void Expose(const std::string& name, T& object) {
        // Evaluates a small script function and calls it with the object, which stores the
        // object's wrapper as a global. The name is pasted between single quotes, so it has to be
        // plain text without quotes.
        script.EvalFunction("(v) => { globalThis['" + name + "'] = v; }").As<void(T&)>()(object);
    }

    Script script;
};

TEST_F(HudFromScriptsTest, ABundleShowsNumbersAddsArrowsAndFormatsTheClock) {
    GamePlay::Func::FlowUpNumber* numbers = MakeNumbers();
    env->flowUpNumber = Platform::Ref<GamePlay::Func::FlowUpNumber>(numbers);
    env->directionArrow = Platform::Ref<Quorvel::UI::DirectionArrow>(arrows);
    Platform::Entity* target = world.CreateEntity("Far");
    target->transform().setPosition({30, 0, 0});
    Expose("target", *target);
    // Eval returns the value of the script's last expression, here the formatted clock. The two
    // promises above it are still open at that point and report through the done list later.
    EXPECT_EQ(script
                  .Eval(R"(
        const env = native.Quorvel.Env.ins;
        globalThis.done = [];
        env.flowUpNumber.ranRangeX = 0;
        env.flowUpNumber.AddNumber(new native.Platform.Vector3(1, 2, 0),
                                   native.Common.Utils.SpriteTextNumber(9),
                                   new native.Platform.Vector4(1, 0, 0, 1), true)
            .then(() => done.push('number'));
        env.directionArrow.AddArrow(target, 0, null).then(() => done.push('arrow'));
        native.Quorvel.UI.TimeText.Format(75)
    )")
                  .asString(),
              "01:15");
    // The world ticks first so that the native tasks can complete, then the script environment
    // ticks so that the then callbacks can run.
    for (int i = 0; i < 5; ++i) {
        Tick();
        script.Tick();
    }
    // Sorted because the test does not care which of the two finishes first.
    EXPECT_EQ(script.Eval("done.sort().join(' ')").asString(), "arrow number");
    std::vector<GamePlay::Func::FlowUpNumberItem*> shown = Shown(*numbers);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Text->text, "<sprite=9>");
    EXPECT_EQ(Playing(*shown[0]), "CritFlowUp");
    EXPECT_EQ(arrows->transform().childCount(), 1u);
}

}  // namespace
