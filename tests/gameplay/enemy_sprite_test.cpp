#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_world.h"
#include "common/animation/clip_player_by_name.h"
#include "gameplay/enemy/sprite.h"
#include "platform/anim/animation_player.h"

namespace BattleTest {
namespace {

using Quorvel::Enemy::Live;
using Quorvel::Enemy::Sprite;

// The test enemy with its clips on a child apart from the hit collider, whose object goes off at
// death: "Idle" looping, "Dissolve" of 0.5 s.
const std::string kAnimatedEnemyTemplate = EnemyTemplate(
    R"(, "ani": { "$ref": "Plain/Body", "component": "Common::Animation::ClipPlayerByName" })",
    R"(,
    { "name": "Body", "components": [
      { "type": "Platform::AnimationPlayer" },
      { "type": "Common::Animation::ClipPlayerByName",
        "fields": { "anis": [
          { "name": "Idle", "aniClip": { "length": 1, "isLooping": true } },
          { "name": "Dissolve", "aniClip": { "length": 0.5 } } ] } } ] })");

class EnemySpriteTest : public BattleWorld {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>&) override {
        content.Write("templates/enemy.json", kAnimatedEnemyTemplate);
    }

    Sprite* SpawnSprite() {
        auto* sprite = dynamic_cast<Sprite*>(Spawn(1, glm::vec2(3, 0)));
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }

    static Platform::AnimationPlayer& Player(Sprite& sprite) {
        return *sprite.ani->anierComp.get();
    }
    // The name under which the playing clip is stored, or "" when nothing plays.
    static std::string Playing(Sprite& sprite) {
        Platform::AnimationState* state = Player(sprite).current();
        for (const auto& [name, clip] : sprite.ani->dic) {
            if (state && state->clip() == clip) {
                return name;
            }
        }
        return "";
    }
    static void Kill(Sprite& sprite) {
        Live::DamageData kill{1000, 0, 0, 0};
        sprite.GetDamage(kill);
    }
};

TEST_F(EnemySpriteTest, ALifeStartsOnIdleAndMirrorsTheClipPlayersObject) {
    Sprite* sprite = SpawnSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Playing(*sprite), "Idle");
    EXPECT_TRUE(Player(*sprite).enabled());
    EXPECT_EQ(sprite->transformAvatar.get(), &sprite->ani->entity());
}

// Each death dissolves and returns the enemy to its pool when the clip ends, in every life of
// the pooled object: a clip left at its end by the previous life must play again.
TEST_F(EnemySpriteTest, EveryDeathDissolvesThenReturnsTheEnemyToItsPool) {
    Sprite* sprite = SpawnSprite();
    ASSERT_NE(sprite, nullptr);
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        Kill(*sprite);
        EXPECT_EQ(Playing(*sprite), "Dissolve");
        Tick(20);  // 0.4 s: still dissolving
        EXPECT_TRUE(sprite->entity().activeSelf());
        EXPECT_EQ(env->enemies.size(), 1u);
        Tick(6);
        EXPECT_FALSE(sprite->entity().activeSelf()) << "back in its pool";
        EXPECT_TRUE(env->enemies.empty());
        Sprite* next = SpawnSprite();
        ASSERT_EQ(next, sprite) << "the pooled object starts the next life";
        EXPECT_FALSE(next->isDying());
        EXPECT_EQ(Playing(*next), "Idle");
    }
}

TEST_F(EnemySpriteTest, TheClipsRunOnlyWhileTheEnemyIsNotHeldAndAlwaysAtDeath) {
    Sprite* sprite = SpawnSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->setImmobilizes(1);
    EXPECT_FALSE(Player(*sprite).enabled());
    sprite->setImmobilizes(0);
    EXPECT_TRUE(Player(*sprite).enabled());

    sprite->setImmobilizes(1);
    Kill(*sprite);
    EXPECT_TRUE(Player(*sprite).enabled()) << "a held enemy dissolves too";
    Tick(26);
    EXPECT_FALSE(sprite->entity().activeSelf());
}

TEST_F(EnemySpriteTest, ARemovedEnemyDissolvesWithoutEnemyDead) {
    Sprite* sprite = SpawnSprite();
    ASSERT_NE(sprite, nullptr);
    int enemyDead = 0;
    env->gameEvent.EnemyDead.AddListener([&](Platform::Ref<Quorvel::Enemy::Base>) { ++enemyDead; });
    sprite->Remove();
    EXPECT_EQ(Playing(*sprite), "Dissolve");
    Tick(26);
    EXPECT_FALSE(sprite->entity().activeSelf());
    EXPECT_EQ(enemyDead, 0);
}

TEST_F(EnemySpriteTest, ARecycledEnemyIsNotRecoveredAgainByTheDissolveOfItsEarlierLife) {
    Sprite* sprite = SpawnSprite();
    ASSERT_NE(sprite, nullptr);
    Kill(*sprite);
    Tick(5);
    sprite->Recover();  // back to the pool before the clip ends, e.g. lost off screen
    Sprite* next = SpawnSprite();
    ASSERT_EQ(next, sprite);
    Tick(40);
    EXPECT_TRUE(next->entity().activeSelf()) << "the new life stays";
    EXPECT_EQ(env->enemies.size(), 1u);
}

}  // namespace
}  // namespace BattleTest
