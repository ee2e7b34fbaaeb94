/*
 * Checks that AvatarPos turns an anchor key into the transform of the entity stored for it,
 * through Get and the index operator alike, and gives null when there is none. The fixture adds
 * the items first and calls OnAfterLoad on the filled map before any lookup.
 */
#include "gameplay/stage/avatar_pos.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace GamePlay::Func {
namespace {

using Pos = AvatarPos::ENUM_POS;

class AvatarPosTest : public ::testing::Test {
  protected:
    Platform::World world;
    Platform::Entity* enemy = world.CreateEntity("enemy");
    Platform::Entity* head = world.CreateEntity("head", enemy);
    Platform::Entity* feet = world.CreateEntity("feet", enemy);
    AvatarPos* anchors = enemy->AddComponent<AvatarPos>([&](AvatarPos& a) {
        a.pos.AddItem(Pos::Head, head);
        a.pos.AddItem(Pos::Ground, feet);
        a.pos.OnAfterLoad();
    });
};

TEST_F(AvatarPosTest, GivesTheTransformOfEachAnchorSet) {
    EXPECT_EQ(anchors->Get(Pos::Head), &head->transform());
    EXPECT_EQ((*anchors)[Pos::Ground], &feet->transform());
}

TEST_F(AvatarPosTest, AnAnchorNotSetOrDestroyedReadsAsNone) {
    EXPECT_EQ(anchors->Get(Pos::Body), nullptr);
    EXPECT_EQ(anchors->Get(Pos::BodyNR), nullptr);
    // Only the destroyed anchor drops out; its key stays in the map, and the other anchor still
    // resolves.
    world.DestroyImmediate(head);
    EXPECT_EQ(anchors->Get(Pos::Head), nullptr);
    EXPECT_EQ(anchors->Get(Pos::Ground), &feet->transform());
}

}  // namespace
}  // namespace GamePlay::Func
