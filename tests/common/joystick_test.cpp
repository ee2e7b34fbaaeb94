/*
 * Exercises fixed, dynamic, floating and variable joysticks by scripting pointer events and
 * reading back the input vector, the handle and the background. A templated fixture builds the
 * same canvas for the different kinds, and its pointer calls end with a world tick, so the
 * assertions see the stick after it has handled the event. Positions are written as offsets from
 * the screen centre, and dividing such an offset by the background radius gives the expected
 * input. The speed rate test differs: it sets the fields of a bare Joystick and needs no world.
 */
#include "common/joystick/joystick.h"

#include <gtest/gtest.h>

#include "common/joystick/joystick_variants.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using Platform::UI::RectTransform;

// An overlay canvas over a 1920 x 1080 screen, the stick's area filling it, its background
// (radius 100) centred at (960, 540) with the handle inside. Pointers are scripted through the
// input source and reach the stick through the UI event system.
template <class Stick>
class StickFixture {
  public:
    StickFixture() {
        auto* root = Platform::UI::CreateRect(world, "Canvas");
        root->entity().AddComponent<Platform::UI::Canvas>();
        // A size of zero is enough because the anchors set below stretch the rect from corner to
        // corner of its parent.
        area = Platform::UI::CreateRect(world, "Area", &root->entity(), {0, 0});
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->entity().AddComponent<Platform::UI::Image>();
        background = Platform::UI::CreateRect(world, "Background", &area->entity(), {200, 200});
        handle = Platform::UI::CreateRect(world, "Handle", &background->entity(), {50, 50});
        // The callback gives the stick its background and handle while it is being added, so both
        // are in place before the first tick.
        stick = area->entity().AddComponent<Stick>([&](Stick& s) {
            s.background = background;
            s.handle = handle;
        });
        world.Tick(kDt);
    }
    void Down(int id, glm::vec2 at) {
        Frame([&] { input.PointerDown(id, at); });
    }
    void Move(int id, glm::vec2 at) {
        Frame([&] { input.PointerMove(id, at); });
    }
    void Up(int id, glm::vec2 at) {
        Frame([&] { input.PointerUp(id, at); });
    }
    // Runs the script before the tick, so the events it queues are the ones that tick handles. One
    // script may hold several events to put them in the same frame.
    template <class F>
    void Frame(F&& script) {
        script();
        world.Tick(kDt);
    }

    static constexpr float kDt = 1.0f / 60;
    Platform::World world;
    // Members are initialised in declaration order, so `world` has to stay above this reference
    // into it.
    Platform::InputSource& input = world.GetSystem<Platform::InputSource>();
    RectTransform* area = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    Stick* stick = nullptr;
};

const glm::vec2 kCentre(960, 540);

TEST(JoystickTest, DraggingBeyondTheRadiusGivesAUnitInputAndReleaseCentresTheHandle) {
    StickFixture<FixedJoystick> f;
    f.Down(1, kCentre);
    // 200 / 100 would be an input of (2, 0). It is cut to length 1, and the handle stops on the
    // rim at 100.
    f.Move(1, kCentre + glm::vec2(200, 0));
    EXPECT_FLOAT_EQ(f.stick->input.x, 1);
    EXPECT_FLOAT_EQ(f.stick->input.y, 0);
    EXPECT_EQ(f.handle->anchoredPosition(), glm::vec2(100, 0));
    EXPECT_EQ(f.stick->SpeedRate(), 1);
    f.Up(1, kCentre + glm::vec2(200, 0));
    EXPECT_TRUE(f.stick->isLeaveStick);
    EXPECT_EQ(f.stick->input, glm::vec2(0));
    EXPECT_EQ(f.handle->anchoredPosition(), glm::vec2(0));
}

TEST(JoystickTest, ASecondFingerNeitherMovesNorReleasesTheStick) {
    StickFixture<FixedJoystick> f;
    f.Down(1, kCentre + glm::vec2(0, 50));
    // This finger alone would give an input of (-0.8, 0), so a y that stays at 50 / 100 = 0.5
    // shows that it was ignored.
    f.Down(2, kCentre + glm::vec2(-80, 0));
    EXPECT_EQ(f.stick->pointerId, 1);
    EXPECT_FLOAT_EQ(f.stick->input.y, 0.5f);
    f.Up(2, kCentre);
    EXPECT_FALSE(f.stick->isLeaveStick);
    EXPECT_FLOAT_EQ(f.stick->input.y, 0.5f);
}

TEST(JoystickTest, InsideTheDeadZoneTheInputReadsZeroWhileTheKnobFollows) {
    StickFixture<FixedJoystick> f;
    // The sign is dropped: -0.2 is stored as a dead zone of 0.2.
    f.stick->setDeadZone(-0.2f);
    EXPECT_FLOAT_EQ(f.stick->DeadZone(), 0.2f);
    // 10 / 100 = 0.1 lies inside the dead zone of 0.2, so the input is zeroed although the handle
    // moves its 10 units. The speed rate then rests at its lower end, 0.5, not at zero.
    f.Down(1, kCentre + glm::vec2(10, 0));
    EXPECT_EQ(f.stick->input, glm::vec2(0));
    EXPECT_FLOAT_EQ(f.stick->SpeedRate(), 0.5f);
    EXPECT_FLOAT_EQ(f.handle->anchoredPosition().x, 10);
}

TEST(JoystickTest, SnappingTurnsTheInputIntoEightDirections) {
    StickFixture<FixedJoystick> f;
    f.stick->snapX = f.stick->snapY = true;
    // The angle runs clockwise from straight up, which is why the sine goes to x and the cosine to
    // y. The point lies 50 from the centre, half the radius.
    auto at = [](float degreesRightOfUp) {
        float r = degreesRightOfUp * 3.14159265f / 180;
        return kCentre + 50.0f * glm::vec2(std::sin(r), std::cos(r));
    };
    // 30 degrees from vertical snaps to the diagonal, 80 to the horizontal axis alone and 10 to
    // the vertical axis alone.
    f.Down(1, at(30));
    EXPECT_EQ(f.stick->Direction(), glm::vec2(1, 1));
    f.Move(1, at(80));
    EXPECT_EQ(f.stick->Direction(), glm::vec2(1, 0));
    f.Move(1, at(10));
    EXPECT_EQ(f.stick->Direction(), glm::vec2(0, 1));
    f.stick->axisOptions = AxisOptions::Horizontal;
    // With only the horizontal axis in use, the small x of 50 * sin(10°), about 8.7, still snaps
    // to a full 1. The extra unit upwards makes this position differ from the last one, so the
    // pointer really moves after the option has changed.
    f.Move(1, at(10) + glm::vec2(0, 1));
    EXPECT_EQ(f.stick->Direction(), glm::vec2(1, 0));
}

TEST(JoystickTest, TheSpeedRateRampsLinearlyAndAnEmptyRampDoesNotDivideByZero) {
    Joystick stick;
    struct Case {
        float deadZone, threshold, length, rate;
    };
    // The rate climbs from 0.5 at the dead zone to 1 at the threshold: with 0 and 0.3, a length of
    // 0.15 is halfway and gives 0.75. When both are 0.3 the ramp has no width, so lengths up to
    // 0.3 give 0.5 and longer ones give 1.
    for (Case c :
         {Case{0, 0.3f, 0, 0.5f}, Case{0, 0.3f, 0.15f, 0.75f}, Case{0, 0.3f, 0.31f, 1},
          Case{0.3f, 0.3f, 0.2f, 0.5f}, Case{0.3f, 0.3f, 0.3f, 0.5f}, Case{0.3f, 0.3f, 0.5f, 1}}) {
        SCOPED_TRACE(c.length);
        stick.tensionDeadZone = c.deadZone;
        stick.fullSpeedThreshold = c.threshold;
        stick.input = {c.length, 0};
        EXPECT_FLOAT_EQ(stick.SpeedRate(), c.rate);
    }
}

TEST(JoystickTest, TheDynamicBaseFollowsAFingerBeyondTheThresholdAndHidesOnRelease) {
    StickFixture<DynamicJoystick> f;
    EXPECT_FALSE(f.background->entity().activeSelf());
    f.Down(1, kCentre);
    EXPECT_TRUE(f.background->entity().activeSelf());
    EXPECT_EQ(f.background->anchoredPosition(), glm::vec2(0));
    // The finger is 150 from the base, 50 beyond the radius. The base moves by that 50, which
    // leaves the finger on its rim and the input at length 1.
    f.Move(1, kCentre + glm::vec2(150, 0));
    EXPECT_FLOAT_EQ(f.background->anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(glm::length(f.stick->input), 1);
    f.Up(1, kCentre);
    EXPECT_FALSE(f.background->entity().activeSelf());
}

TEST(JoystickTest, FloatingBasesMoveToEveryTouchVariableOnesOnlyWhileFree) {
    StickFixture<FloatingJoystick> floating;
    floating.Down(1, kCentre + glm::vec2(-300, -100));
    EXPECT_EQ(floating.background->anchoredPosition(), glm::vec2(-300, -100));
    // The first finger is still down, yet the floating base jumps to the second touch.
    floating.Down(2, kCentre + glm::vec2(200, 100));
    EXPECT_EQ(floating.background->anchoredPosition(), glm::vec2(200, 100));

    StickFixture<VariableJoystick> variable;
    variable.stick->SetMode(JoystickType::Floating);
    variable.Down(1, kCentre + glm::vec2(-300, -100));
    EXPECT_EQ(variable.stick->JoyStickPos(), glm::vec2(-300, -100));
    // The variable stick, set to the same floating mode, keeps its base where the first finger put
    // it for as long as that finger is down.
    variable.Down(2, kCentre + glm::vec2(200, 100));
    EXPECT_EQ(variable.stick->JoyStickPos(), glm::vec2(-300, -100));
}

TEST(JoystickTest, TheTensionAccentTakesTheColourAndTurnsWithTheInput) {
    StickFixture<FixedJoystick> f;
    // The image sits on the background's own entity, so the accent's transform is the background's
    // transform.
    auto* accent = f.background->entity().AddComponent<Platform::UI::Image>();
    f.stick->showTension = true;
    f.stick->TensionAccents = accent;
    // The first colour is the one shown at rest, the second the one shown at full deflection.
    f.stick->UpdateTensionColors({0, 0, 0, 1}, {1, 0, 0, 1});
    // Straight up is the zero angle of the rotation, and 100 / 100 is full deflection, so the
    // second colour appears unblended.
    f.Down(1, kCentre + glm::vec2(0, 100));
    EXPECT_EQ(accent->color, Platform::Color(1, 0, 0, 1));
    EXPECT_NEAR(accent->transform().localEulerAngles().z, 0, 1e-4f);
    f.Up(1, kCentre);
    EXPECT_EQ(accent->color, Platform::Color(0, 0, 0, 1));
}

}  // namespace
