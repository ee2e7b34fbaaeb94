/*
 * Checks when a contact hurts the hero and when it is held back. A contact enters through the
 * relay and reaches the damage component, which reports the enemy's attack through OnDamage and
 * starts a safe interval with the relay off. Invincibility holds turn off the same relay, so the
 * tests also cover the two overlapping. Contacts are reported by hand with Touch, except in one
 * test where a chasing enemy collides in the physics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/move/move_to_target.h"
#include "hero_world.h"

namespace BattleTest {
namespace {

using Quorvel::Enemy::Live;

class PlayerDamageTest : public HeroWorld {
  protected:
    void SetUp() override {
        HeroWorld::SetUp();
        enemy = Spawn(1, glm::vec2(8, 0));
        ASSERT_NE(enemy, nullptr);
        // Left on, the chase would bring the enemy to the hero and add contacts that no test
        // reported.
        enemy->move->moveToTarget->setEnabled(false);
        wall = world.CreateEntity("Rock");
        // Far from the hero and the enemy, so it is touched only when a test says so.
        wall->transform().setPosition(glm::vec3(30, 30, 0));
        wall->AddComponent<Platform::CircleCollider2D>();
    }

    // The hero's relay reports a contact with `other`'s first collider.
    void Touch(Platform::Entity& other) {
        Platform::Collision2D collision;
        Platform::Collider2D* collider = other.GetComponent<Platform::Collider2D>();
        collision.collider = collider;
        // The collider's entity need not carry the body itself, and the rock has no body at all,
        // so both fields are filled in separately.
        collision.rigidbody = collider->attachedRigidbody();
        relay->OnCollisionEnter(collision);
    }

    Live* enemy = nullptr;
    Platform::Entity* wall = nullptr;
};

TEST_F(PlayerDamageTest, AContactDealsTheEnemysAttackThenTheHeroIsSafeForHalfASecond) {
    Touch(enemy->entity());
    EXPECT_EQ(damages, std::vector<int>{5});
    EXPECT_EQ(damage->enmey.get(), enemy);
    EXPECT_TRUE(damage->isDamageSafe);
    EXPECT_FALSE(relay->enabled());
    Touch(enemy->entity());
    EXPECT_EQ(damages.size(), 1u);
    // Half a second is 25 ticks of 0.02 s: 24 fall just short of it and two more go just past.
    Tick(24);
    EXPECT_TRUE(damage->isDamageSafe);
    Tick(2);
    EXPECT_FALSE(damage->isDamageSafe);
    EXPECT_TRUE(relay->enabled());
    Touch(enemy->entity());
    EXPECT_EQ(damages, (std::vector<int>{5, 5}));
}

TEST_F(PlayerDamageTest, TouchingTheEnemysHitColliderCountsAsTouchingTheEnemy) {
    // This entity is not the one that carries the Live component, so looking at the touched entity
    // alone would not find the enemy.
    Touch(enemy->colliderAvatar->entity());  // a child with no body of its own
    EXPECT_EQ(damages, std::vector<int>{5});
}

TEST_F(PlayerDamageTest, AHarmlessEnemyOrAnObjectThatIsNoEnemyHurtsNotButTheHeroIsSafe) {
    enemy->harmless = true;
    Touch(enemy->entity());
    EXPECT_TRUE(damages.empty());
    EXPECT_TRUE(damage->isDamageSafe);
    // Lets the first safe interval run out; otherwise isDamageSafe would still be true from the
    // enemy's touch and prove nothing about the rock.
    Tick(26);
    Touch(*wall);
    EXPECT_TRUE(damages.empty());
    EXPECT_EQ(damage->enmey.get(), nullptr);
    EXPECT_TRUE(damage->isDamageSafe);
}

TEST_F(PlayerDamageTest, AnInvincibilityHeldWhenTheSafeIntervalEndsKeepsContactsOff) {
    Touch(enemy->entity());
    // The hold begins inside the safe interval and outlasts it. When the interval ends after 25
    // ticks, it must not turn the relay back on.
    invincible->setInvincibles(1);
    Tick(30);
    EXPECT_FALSE(damage->isDamageSafe);
    EXPECT_FALSE(relay->enabled()) << "still invincible";
    Touch(enemy->entity());
    EXPECT_EQ(damages.size(), 1u);
    // Releasing the last hold turns the relay on at once, without a tick.
    invincible->setInvincibles(0);
    EXPECT_TRUE(relay->enabled());
    Touch(enemy->entity());
    EXPECT_EQ(damages.size(), 2u);
}

TEST_F(PlayerDamageTest, SpecialDamageReportsWithoutTheSafeInterval) {
    damage->GetSpecialDamage(12);
    // Follows without a tick between, so a safe interval started by the first call would show here
    // as a lost report.
    damage->GetSpecialDamage(3);
    EXPECT_EQ(damages, (std::vector<int>{12, 3}));
    EXPECT_FALSE(damage->isDamageSafe);
    // Also removes the fixture's own listener, which is why the count stays at 2.
    damage->OnDamage.Clear();
    damage->GetSpecialDamage(1);  // nobody listening: nothing fails
    EXPECT_EQ(damages.size(), 2u);
}

TEST_F(PlayerDamageTest, ADisabledComponentHearsNoContact) {
    damage->setEnabled(false);
    Touch(enemy->entity());
    EXPECT_TRUE(damages.empty());
    // The next touch counts without waiting, so the one made while disabled did not start a safe
    // interval.
    damage->setEnabled(true);
    Touch(enemy->entity());
    EXPECT_EQ(damages.size(), 1u);
}

TEST_F(PlayerDamageTest, AnEnemyThatStaysInContactHitsAgainAfterAboutASecond) {
    enemy->move->moveToTarget->setEnabled(true);
    enemy->transform().setPosition(glm::vec3(1.2f, 0, 0));
    Tick(20);
    ASSERT_EQ(damages.size(), 1u) << "the chasing enemy touched the hero";
    // The first hit came within 20 ticks, so by now at least 0.6 s have passed and the hero's own
    // half second is over. The wait for the next hit is therefore set by the enemy.
    Tick(30);
    EXPECT_EQ(damages.size(), 1u) << "the bulk collider is back only after 1 s";
    Tick(20);
    EXPECT_EQ(damages.size(), 2u);
}

TEST_F(PlayerDamageTest, TwoHoldsOneReleasedTheHeroStillBlinksAndTakesNoContactDamage) {
    invincible->setInvincibles(1);
    EXPECT_FALSE(avatar->activeSelf()) << "the blink starts hidden";
    // Going to two holds and back to one never releases the hero, so the blink runs on. A second
    // blink alongside it would upset the strict alternation checked below.
    invincible->setInvincibles(2);
    invincible->setInvincibles(1);
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        Tick(10);  // one blink interval
        shown.push_back(avatar->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(relay->enabled());
    Touch(enemy->entity());
    EXPECT_TRUE(damages.empty());
    invincible->setInvincibles(0);
    EXPECT_FALSE(avatar->activeSelf()) << "shown again only at the next wake-up";
    Tick(10);
    EXPECT_TRUE(avatar->activeSelf());
    // Three blink intervals, an odd number, so a blink still running would leave the avatar
    // hidden.
    Tick(30);
    EXPECT_TRUE(avatar->activeSelf()) << "the blink has ended";
    Touch(enemy->entity());
    EXPECT_EQ(damages.size(), 1u);
}

TEST_F(PlayerDamageTest, AHoldTakenAgainBeforeTheBlinkWokeUpBlinksOnce) {
    invincible->setInvincibles(1);
    Tick(5);
    // Released and taken again at tick 5, before the first blink wakes up at tick 10. The samples
    // at ticks 15, 25, 35 and 45 must still alternate as for a single blink.
    invincible->setInvincibles(0);
    invincible->setInvincibles(1);
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        Tick(10);
        shown.push_back(avatar->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace BattleTest
