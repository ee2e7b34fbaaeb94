/*
 * Checks how the sign of an object's scale follows a direction. FacingToPlayer compares the object
 * with the hero, SyncWithCharacterFacing takes the facing held by the hub, and a sprite enemy
 * mirrors its avatar from its MoveToTarget facing. The tests place the hero or the enemies, tick
 * where the component needs it, and compare the local scale. The last one calls a copied axis
 * action before and after its component is destroyed.
 */
#include "gameplay/facing/facing.h"

#include <gtest/gtest.h>

#include "battle_world.h"
#include "gameplay/move/move_to_target.h"

namespace BattleTest {
namespace {

class FacingTest : public BattleWorld {};

// On X, a hero at 5 is beyond the object's 1 and the scale stays 2, while -5 and the tie at 1 both
// give -2. With reverse, 5 gives -2. On Y, a hero at -4 turns 3 into -3 and leaves x at 2.
TEST_F(FacingTest, FacingToPlayerFlipsTheSelectedAxisWhenTheHeroCrosses) {
    struct Case {
        Common::Func::ENUM_ASIX axis;
        bool reverse;
        glm::vec3 hero;
        glm::vec3 scale;
    };
    // The object stands at (1, 1) with scale (2, 3, 1).
    for (const Case& c : {Case{Common::Func::ENUM_ASIX::X, false, {5, 0, 0}, {2, 3, 1}},
                          Case{Common::Func::ENUM_ASIX::X, false, {-5, 0, 0}, {-2, 3, 1}},
                          Case{Common::Func::ENUM_ASIX::X, false, {1, 0, 0}, {-2, 3, 1}},
                          Case{Common::Func::ENUM_ASIX::X, true, {5, 0, 0}, {-2, 3, 1}},
                          Case{Common::Func::ENUM_ASIX::Y, false, {5, -4, 0}, {2, -3, 1}},
                          Case{Common::Func::ENUM_ASIX::Y, false, {-5, 4, 0}, {2, 3, 1}}}) {
        player->transform().setPosition(c.hero);
        // Each case gets a new object, so a sign left by the case before cannot decide the result.
        Platform::Entity* object = world.CreateEntity("Facing");
        object->transform().setPosition(glm::vec3(1, 1, 0));
        object->transform().setLocalScale(glm::vec3(2, 3, 1));
        object->AddComponent<Quorvel::Func::FacingToPlayer>([&](Quorvel::Func::FacingToPlayer& f) {
            f.asixFuncs.sub = c.axis;
            f.reverse = c.reverse;
        });
        Tick();
        EXPECT_EQ(object->transform().localScale(), c.scale)
            << "axis " << static_cast<int>(c.axis) << " hero " << c.hero.x << "," << c.hero.y;
    }
}

TEST_F(FacingTest, SyncWithCharacterFacingReadsTheFacingWhenEnabledOnly) {
    env->characterFacing = -1;
    Platform::Entity* object = world.CreateEntity("Synced");
    object->transform().setLocalScale(glm::vec3(2, 1, 1));
    auto* sync = object->AddComponent<Quorvel::Func::SyncWithCharacterFacing>();
    // No tick has run: the scale is mirrored by the time AddComponent returns, so characterFacing
    // has to be set before it.
    EXPECT_EQ(object->transform().localScale(), glm::vec3(-2, 1, 1));
    env->characterFacing = 1;
    Tick();
    EXPECT_EQ(object->transform().localScale().x, -2) << "later changes are not followed";
    // Enabling again is what makes the component read the facing anew; the result shows without a
    // tick.
    sync->setEnabled(false);
    sync->setEnabled(true);
    EXPECT_EQ(object->transform().localScale().x, 2);
}

TEST_F(FacingTest, TheSpriteEnemyMirrorsItsAvatarToItsChasersFacing) {
    Quorvel::Enemy::Live* right = Spawn(1, glm::vec2(3, 0));
    Quorvel::Enemy::Live* left = Spawn(1, glm::vec2(-3, 2));
    ASSERT_NE(dynamic_cast<Quorvel::Enemy::Sprite*>(right), nullptr);
    Tick(2);  // both chase the hero at the origin
    // The avatar's sign is the opposite of the facing: the enemy at x 3 faces -1 and keeps scale
    // 1, the one at x -3 faces 1 and gets -1.
    EXPECT_EQ(right->entity().GetComponent<GamePlay::Func::MoveToTarget>()->facing(), -1);
    EXPECT_EQ(right->colliderAvatar->entity().transform().localScale().x, 1);
    EXPECT_EQ(left->entity().GetComponent<GamePlay::Func::MoveToTarget>()->facing(), 1);
    EXPECT_EQ(left->colliderAvatar->entity().transform().localScale().x, -1);
}

// A script keeps an axis action (reading asixFuncs.funcs gives a copy) and calls it after the
// component is gone: nothing happens.
TEST_F(FacingTest, AKeptFacingActionDoesNothingOnceTheComponentIsDestroyed) {
    Platform::Entity* object = world.CreateEntity("Facing");
    auto* facing = object->AddComponent<Quorvel::Func::FacingToPlayer>();
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX>::Action kept =
        facing->asixFuncs.funcs.Get(Common::Func::ENUM_ASIX::X);
    ASSERT_TRUE(kept);
    player->transform().setPosition(glm::vec3(-5, 0, 0));
    kept();
    EXPECT_EQ(facing->sign, -1) << "the copy acts while the component lives";
    world.DestroyImmediate(object);
    // The hero changes sides so that the last call would have a flip to make. The facing pointer
    // is dead from here on, so only the copy is used.
    player->transform().setPosition(glm::vec3(5, 0, 0));
    EXPECT_NO_THROW(kept());
}

}  // namespace
}  // namespace BattleTest
