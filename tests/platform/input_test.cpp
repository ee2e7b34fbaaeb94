/*
 * Drives the input system through a real World and checks what a component sees each frame. The
 * tests queue key, pointer and stick input on the InputSource, then call Tick, which turns the
 * queued input into that frame's snapshot. KeyProbe appends one reading per update, so the index
 * of a reading is the number of the tick that made it. The fixture spends one tick before each
 * test body, so a test's own first frame is reading 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/input/input_source.h"

namespace Platform {
namespace {

// Records what the input read in its own OnUpdate (step 4, after the snapshot).
class KeyProbe : public Component {
  public:
    KeyCode key = KeyCode::W;
    struct Reading {
        bool held, down, up;
    };
    std::vector<Reading> readings;
    void OnUpdate(float) override {
        const auto& input = world().GetSystem<InputSource>();
        readings.push_back({input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)});
    }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This tick also records reading 0, taken with no key pressed.
        world.Tick(0.02f);  // the probe starts
    }
    // Must stay the first member: input and probe are initialized from it, in declaration order.
    World world;
    InputSource& input = world.GetSystem<InputSource>();
    KeyProbe* probe = world.CreateEntity("probe")->AddComponent<KeyProbe>();
};

TEST_F(InputTest, KeysGoDownStayHeldAndComeUpFrameByFrame) {
    input.PressKey(KeyCode::W);
    world.Tick(0.02f);
    world.Tick(0.02f);
    input.ReleaseKey(KeyCode::W);
    world.Tick(0.02f);
    world.Tick(0.02f);
    // One reading from SetUp plus the four ticks above.
    ASSERT_EQ(probe->readings.size(), 5u);
    EXPECT_FALSE(probe->readings[0].held);
    auto expect = [&](size_t i, bool held, bool down, bool up) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->readings[i].held, held);
        EXPECT_EQ(probe->readings[i].down, down);
        EXPECT_EQ(probe->readings[i].up, up);
    };
    expect(1, true, true, false);
    expect(2, true, false, false);
    expect(3, false, false, true);
    expect(4, false, false, false);
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameReadsAsDownAndUpAndNotHeld) {
    input.TapKey(KeyCode::W);
    world.Tick(0.02f);
    world.Tick(0.02f);
    ASSERT_EQ(probe->readings.size(), 3u);
    EXPECT_TRUE(probe->readings[1].down);
    EXPECT_TRUE(probe->readings[1].up);
    EXPECT_FALSE(probe->readings[1].held);
    EXPECT_FALSE(probe->readings[2].held);
    EXPECT_FALSE(probe->readings[2].down);
}

TEST_F(InputTest, RepeatedPressesOfAHeldKeyAreNotNewDowns) {
    input.PressKey(KeyCode::W);
    world.Tick(0.02f);
    // The key is still down from the frame before, so this press must not raise a second down
    // edge.
    input.PressKey(KeyCode::W);
    world.Tick(0.02f);
    EXPECT_FALSE(probe->readings.back().down);
    EXPECT_TRUE(probe->readings.back().held);
    EXPECT_FALSE(input.GetKeyUp(KeyCode::W));
}

TEST_F(InputTest, PointerEventsLastOneFrameInOrderAndTheStickIsClampedAndFinite) {
    input.PointerDown(3, {10, 20});
    input.PointerMove(3, {15, 25});
    // The x of 2 is clamped to 1 and the NaN y becomes 0, which gives the (1, 0) expected below.
    input.SetStick({2.0f, std::numeric_limits<float>::quiet_NaN()});
    world.Tick(0.02f);
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(input.pointerEvents()[1].pointerId, 3);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(15, 25));
    EXPECT_EQ(input.stick(), glm::vec2(1, 0));
    world.Tick(0.02f);
    EXPECT_TRUE(input.pointerEvents().empty());
    // The events are gone after one frame, but the last position stays.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(15, 25));
}

TEST_F(InputTest, SnapshotListenersRunInTheInputPhase) {
    std::vector<FramePhase> phases;
    input.AddSnapshotListener([&] { phases.push_back(world.phase()); });
    world.Tick(0.02f);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0], FramePhase::Input);
}

}  // namespace
}  // namespace Platform
