/*
 * Tests a ring that spreads slots evenly around its owner. Each slot is a "sub" child turned to
 * its angle, usually with a "point" child moved out to the radius, and both changes are tweens
 * that need ticks to finish. Adding or removing a slot spreads the others again, and the owner's
 * active state follows whether slots remain. The Bind methods add a slot and make another object
 * follow it through its SetPosition component.
 */
#include "gameplay/move/rotate_content.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"
#include "support/vec_expect.h"

namespace GamePlay::Func {
namespace {

using Common::Func::ENUM_ASIX;
using TestSupport::ExpectNear;

class RotateContentTest : public ::testing::Test {
  protected:
    void Run(float seconds) {
        // Steps of 0.125 s are exact in binary, so tween times add up without rounding: 0.5 s is
        // exactly four ticks.
        for (int i = 0; i < static_cast<int>(seconds / 0.125f + 0.5f); ++i) {
            world.Tick(0.125f);
        }
    }
    std::vector<RotateContent::Obj> AddSlots(int count) {
        std::vector<RotateContent::Obj> slots;
        for (int i = 0; i < count; ++i) {
            slots.push_back(ring->Add());
        }
        // Half a second lets the tweens of both the angles and the points finish, so callers see
        // final values.
        Run(0.5f);
        return slots;
    }
    // The axis is an index into the Euler angles, 0 for x and 2 for z, which is the ring's
    // default.
    float AngleOf(size_t child, int axis = 2) const {
        return ring->transform().GetChild(child)->localEulerAngles()[axis];
    }

    // Members are initialised in this order, and each needs the one before it: the world creates
    // the owner, and the owner carries the ring.
    Platform::World world;
    Platform::Entity* owner = world.CreateEntity("orbit");
    RotateContent* ring =
        owner->AddComponent<RotateContent>([](RotateContent& r) { r.radius = 2; });
};

struct SpreadCase {
    int slots;
    int apart;  // degrees between neighbours
};

class RotateContentSpreadTest : public RotateContentTest,
                                public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(RotateContentSpreadTest, SpreadsTheSlotsInWholeDegrees) {
    AddSlots(GetParam().slots);
    for (int i = 0; i < GetParam().slots; ++i) {
        // The end of a tween writes its end value exactly: -i x q.
        EXPECT_EQ(AngleOf(i), static_cast<float>(-i * GetParam().apart)) << "slot " << i;
    }
}

// The step is 360 / n cut to whole degrees: 360 / 7 = 51.4 gives 51, so the last of seven slots
// stands at -306 and the gap back to the first is 54. For eleven slots 32.7 becomes 32.
INSTANTIATE_TEST_SUITE_P(Counts, RotateContentSpreadTest,
                         ::testing::Values(SpreadCase{1, 360}, SpreadCase{4, 90}, SpreadCase{7, 51},
                                           SpreadCase{11, 32}));

// Add must activate an inactive owner. The point's way out takes 0.5 s, so after half of that it
// lies strictly between 0 and the radius.
TEST_F(RotateContentTest, AddMakesASlotWithItsPointOutAtTheRadiusAndActivates) {
    owner->SetActive(false);
    RotateContent::Obj slot = ring->Add();
    EXPECT_TRUE(owner->activeSelf());
    ASSERT_TRUE(slot.sub && slot.point);
    EXPECT_EQ(slot.sub->name(), "sub");
    EXPECT_EQ(slot.point->name(), "point");
    EXPECT_EQ(slot.sub->parent(), owner);
    EXPECT_EQ(slot.point->parent(), slot.sub.get());
    Run(0.25f);
    EXPECT_GT(slot.point->transform().localPosition().y, 0);
    EXPECT_LT(slot.point->transform().localPosition().y, 2);
    Run(0.25f);
    EXPECT_EQ(slot.point->transform().localPosition(), glm::vec3(0, 2, 0));
}

TEST_F(RotateContentTest, WithoutARadiusThePointStaysAtTheCentre) {
    ring->radius = 0;
    RotateContent::Obj slot = ring->Add();
    Run(1);
    EXPECT_EQ(slot.point->transform().localPosition(), glm::vec3(0));
}

TEST_F(RotateContentTest, RemovingSpreadsTheRestAndTheLastOneDeactivatesWithoutDividingByZero) {
    std::vector<RotateContent::Obj> slots = AddSlots(3);
    // Remove destroys the slot at once, so the remaining ones move up: child 0 is now slots[1].
    // Two slots are 360 / 2 = 180 degrees apart.
    ring->Remove(slots[0]);
    EXPECT_FALSE(slots[0].sub);
    Run(0.25f);
    EXPECT_EQ(AngleOf(0), 0);
    EXPECT_EQ(AngleOf(1), -180);
    ring->Remove(slots[1]);
    EXPECT_TRUE(owner->activeSelf());
    ring->Remove(slots[2]);
    EXPECT_FALSE(owner->activeSelf());
    EXPECT_EQ(owner->transform().childCount(), 0u);
    ring->ResetAngle();  // no slots: nothing to spread
    // Removing a slot that is already gone must do nothing.
    ring->Remove(slots[2]);
    EXPECT_FALSE(owner->activeSelf());
}

TEST_F(RotateContentTest, SpreadsAboutTheChosenAxisAlone) {
    ring->asix = ENUM_ASIX::X;
    AddSlots(4);
    EXPECT_EQ(AngleOf(1, 0), -90);
    EXPECT_EQ(AngleOf(1, 2), 0);
}

// Unlike Remove, CleanChild leaves the children in place until the frame ends, so a count taken
// right after it still includes them.
TEST_F(RotateContentTest, CleanChildDestroysEverySlotAtTheEndOfTheFrame) {
    std::vector<RotateContent::Obj> slots = AddSlots(3);
    ring->CleanChild();
    EXPECT_EQ(owner->transform().childCount(), 3u);
    world.Tick(0.125f);
    EXPECT_EQ(owner->transform().childCount(), 0u);
    EXPECT_FALSE(slots[1].point);
}

TEST_F(RotateContentTest, BindSetPostionMakesAnObjectFollowANewSlotsPoint) {
    owner->SetActive(false);
    Platform::Entity* orb = world.CreateEntity("orb");
    auto* follow = orb->AddComponent<Common::Trans::SetPosition>(
        [](Common::Trans::SetPosition& s) { s.setEnabled(false); });
    owner->SetActive(true);
    owner->SetActive(false);
    // Unlike Add, binding leaves an inactive owner inactive. It also switches on the follower,
    // which was added disabled.
    ring->BindSetPostion(orb);
    EXPECT_FALSE(owner->activeSelf());  // not activated
    owner->SetActive(true);
    EXPECT_TRUE(follow->enabled());
    ASSERT_TRUE(follow->target);
    EXPECT_EQ(follow->target->name(), "point");
    // Four of the five ticks finish the 0.5 s move, and the fifth lets the follower catch up.
    Run(0.625f);  // it follows one frame behind the point, which the tweens move after it
    ExpectNear(orb->transform().position(), {0, 2, 0});
}

// This variant makes no point child; the orb follows the sub itself. The one tween left on the sub
// is the turn to its angle, so the orb is compared with wherever the sub stands, not with the
// radius.
TEST_F(RotateContentTest, BindSetPostion2BindsTheSubItselfAndTheSpreadTakesOverItsTweens) {
    Platform::Entity* orb = world.CreateEntity("orb");
    orb->transform().setPosition({5, 5, 0});
    auto* follow = orb->AddComponent<Common::Trans::SetPosition>();
    ring->BindSetPostion2(orb);
    ASSERT_TRUE(follow->target);
    EXPECT_EQ(follow->target->name(), "sub");
    EXPECT_EQ(follow->target->transform().childCount(), 0u);
    // Spreading the slots kills each slot's tweens, the sub's move out included.
    EXPECT_EQ(world.GetSystem<Platform::TweenSystem>().TweensOf(*follow->target).size(), 1u);
    Run(0.5f);
    ExpectNear(orb->transform().position(), follow->target->transform().position());
}

// The component is looked for before a slot is made, so a failed bind leaves no empty slot in the
// ring. A null object is reported as 'nothing' instead of being read.
TEST_F(RotateContentTest, BindingAnObjectWithoutSetPositionIsAnErrorThatAddsNoSlot) {
    Platform::Entity* bare = world.CreateEntity("bare");
    Platform::LogCapture log;
    ring->BindSetPostion(bare);
    ring->BindSetPostion2(nullptr);
    EXPECT_TRUE(log.Contains(
        "RotateContent.BindSetPostion: 'bare' has no Common.Trans.SetPosition to follow"));
    EXPECT_TRUE(log.Contains("RotateContent.BindSetPostion2: 'nothing' has no"));
    EXPECT_EQ(owner->transform().childCount(), 0u);
}

}  // namespace
}  // namespace GamePlay::Func
