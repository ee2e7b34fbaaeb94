/*
 * Presses and releases keys through the input source and checks the direction that the controller
 * builds from the keys held down. Key changes are made between frames and show in `direction`
 * after the next tick, so the tests run a frame before they assert. The tests expect a direction
 * that is either zero or of unit length.
 */
#include "common/func/keyboard_dir_controller.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input_source.h"

namespace Common::Func {
namespace {

using Platform::KeyCode;

class KeyboardDirControllerTest : public ::testing::Test {
  protected:
    void Frame() { world.Tick(1.0f / 60); }
    // Has to stay the first member: the controller's entity and the input reference below are both
    // taken from it during initialisation.
    Platform::World world;
    KeyboardDirController* keys = world.CreateEntity("keys")->AddComponent<KeyboardDirController>();
    Platform::InputSource& input = world.GetSystem<Platform::InputSource>();
};

TEST_F(KeyboardDirControllerTest, OppositeKeysCancelDiagonalsAreUnitAndReleasingLeavesTheRest) {
    // One frame passes before the first key press, so the controller is already running when the
    // key goes down.
    Frame();
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::S);
    Frame();
    // (0, 1) + (0, -1) is zero, which must stay zero because it cannot be normalised. Both keys
    // still count as held.
    EXPECT_EQ(keys->direction, glm::vec2(0, 0));
    EXPECT_EQ(keys->curKeyDirs.size(), 2u);
    input.ReleaseKey(KeyCode::S);
    input.PressKey(KeyCode::D);
    Frame();
    // W and D add up to (1, 1), which is scaled by 1 / sqrt(2) to unit length.
    EXPECT_FLOAT_EQ(keys->direction.x, 0.70710677f);
    EXPECT_FLOAT_EQ(keys->direction.y, 0.70710677f);
    input.ReleaseKey(KeyCode::D);
    Frame();
    EXPECT_EQ(keys->direction, glm::vec2(0, 1));
}

TEST_F(KeyboardDirControllerTest, ArrowsSteerAsWasdDoesAndOtherKeysChangeNothing) {
    Frame();
    input.PressKey(KeyCode::LeftArrow);
    input.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(keys->direction, glm::vec2(-1, 0));
    input.PressKey(KeyCode::DownArrow);
    Frame();
    EXPECT_FLOAT_EQ(keys->direction.x, -0.70710677f);
    EXPECT_FLOAT_EQ(keys->direction.y, -0.70710677f);
}

TEST_F(KeyboardDirControllerTest, AKeyTappedWithinOneFrameDoesNotStayHeld) {
    Frame();
    // Press and release fall into the same frame, so a controller that noted only the press would
    // keep D held for good.
    input.TapKey(KeyCode::D);
    Frame();
    EXPECT_TRUE(keys->curKeyDirs.empty());
    EXPECT_EQ(keys->direction, glm::vec2(0, 0));
    input.PressKey(KeyCode::W);
    input.TapKey(KeyCode::A);
    Frame();
    EXPECT_EQ(keys->direction, glm::vec2(0, 1));
}

TEST(KeyboardDirControllerTables, KeysAreReadInTheirOrderWithTheirDirections) {
    const std::vector<KeyCode> order = {KeyCode::W,         KeyCode::A,         KeyCode::S,
                                        KeyCode::D,         KeyCode::UpArrow,   KeyCode::DownArrow,
                                        KeyCode::LeftArrow, KeyCode::RightArrow};
    // The vectors are compared element by element, so a changed order fails even when the keys are
    // the same.
    EXPECT_EQ(KeyboardDirController::readKeys, order);
    EXPECT_EQ(KeyboardDirController::keyDirs.at(KeyCode::S), glm::vec2(0, -1));
    EXPECT_EQ(KeyboardDirController::keyDirs.at(KeyCode::RightArrow), glm::vec2(1, 0));
}

}  // namespace
}  // namespace Common::Func
