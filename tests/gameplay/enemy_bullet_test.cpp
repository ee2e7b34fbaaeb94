/*
 * Drives an enemy bullet's trigger contact by hand and checks what reaches the player. Damage
 * listens to the relay on its own entity, so invoking the relay with a collider stands for a hit
 * without a physics step. Results show up in the fixture's damages list and log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/physics2d/trigger_relays.h"
#include "gameplay/skill/enemy/func/bullet/damage.h"
#include "hero_world.h"

namespace {

using Quorvel::Skill::Enemy::Func::Bullet::Damage;

// An enemy bullet made in code: a trigger relay and the hurt, whose contacts the test hands
// over through the relay.
class EnemyBulletTest : public BattleTest::HeroWorld {
  protected:
    void SetUp() override {
        BattleTest::HeroWorld::SetUp();
        Platform::Entity* spit = world.CreateEntity("Spit");
        spit->AddComponent<Platform::CircleCollider2D>();
        relay = spit->AddComponent<Common::Physics2D::TriggerEnter>();
        hurt = spit->AddComponent<Damage>([this](Damage& d) {
            d.atk = 7;
            d.bulletTriggers.tris.emplace_back(relay);
        });
    }

    void Touch(Platform::Entity& other) {
        relay->OnTrigger().Invoke(*other.GetComponent<Platform::Collider2D>());
    }

    Common::Physics2D::TriggerEnter* relay = nullptr;
    Damage* hurt = nullptr;
};

TEST_F(EnemyBulletTest, APlayerContactDealsTheReducedAttackRoundedUp) {
    damage->bulletHarmReduce = 0.5f;
    Touch(*player);
    // 7 x 0.5 = 3.5, which rounds up to 4; truncation would give 3.
    EXPECT_EQ(damages, std::vector<int>{4});
}

TEST_F(EnemyBulletTest, OtherCollidersAreIgnoredAndAPlayerWithoutDamageIsLogged) {
    Platform::Entity* rock = world.CreateEntity("Rock");
    rock->AddComponent<Platform::CircleCollider2D>();
    Touch(*rock);
    // The tag alone makes the rock pass as a player, so the second touch gets as far as looking
    // for GetDamage.
    rock->setTag("Player");
    Touch(*rock);
    EXPECT_TRUE(damages.empty());
    EXPECT_TRUE(log.Contains("has no GetDamage"));
}

}  // namespace
