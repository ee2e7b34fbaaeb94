/*
 * Checks two bullet specials that react to triggers, one raising damage and one adding bounces.
 * `Make` builds a bullet in code and starts it from the gun, and the tests then call
 * `OnBulletTrigger` directly. Attributes have to be in `bulletAttrs` before `Make`, since the
 * bullet starts there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../shot_world.h"
#include "config/loader/config.h"
#include "gameplay/skill/func/bullet/bounce.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/skill/func/bullet/special/bounce_add_damage.h"
#include "gameplay/skill/func/bullet/special/bounce_mod_by_bullet_trigger.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
namespace Func = Quorvel::Skill::Func::Bullet;

class BounceSpecialsTest : public ShotWorld {
  protected:
    void SetUp() override {
        ShotWorld::SetUp();
        gun->Init(10101);
    }

    // A started bullet built in code: a damage component, a Bounce, then `T`.
    template <class T, class Configure>
    T* Make(Configure configure) {
        Platform::Entity* object = world.CreateEntity("Ball");
        // Kept inactive while components are added, so they become active together, with the
        // bullet, `Damage` and `Bounce` already beside the special.
        object->SetActive(false);
        bullet = object->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        object->AddComponent<Func::Damage>();
        bounce = object->AddComponent<Func::Bounce>();
        T* special = object->AddComponent<T>(configure);
        object->SetActive(true);
        bullet->Init(gun);
        return special;
    }

    Bullet* bullet = nullptr;
    Func::Bounce* bounce = nullptr;
};

TEST_F(BounceSpecialsTest, BounceAddDamageRaisesTheBonusFromTheNextHitOnAndRestartsPerUse) {
    bulletAttrs = {{"atk", 10}};
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    auto* special = Make<Func::Special::BounceAddDamage>(
        [](Func::Special::BounceAddDamage& s) { s.percent = 50; });
    std::vector<int> dealt;
    for (int i = 0; i < 3; ++i) {
        bullet->OnBulletTrigger(*enemy->colliderAvatar);
        dealt.push_back(bullet->hitData.damage);
    }
    // Each hit is dealt before it raises the bonus: 10 at 0 percent, 15 at 50, 20 at 100. The
    // third hit then brings the total to 150.
    EXPECT_EQ(dealt, (std::vector<int>{10, 15, 20}));
    EXPECT_EQ(special->totalPercent, 150);
    // Starting the same bullet again must clear both the special's total and the share it put into
    // `Damage`.
    bullet->Init(gun);
    EXPECT_EQ(special->totalPercent, 0);
    EXPECT_EQ(bullet->entity().GetComponent<Func::Damage>()->percentAdd, 0);
}

TEST_F(BounceSpecialsTest, BounceModByBulletTriggerAddsBouncesForBulletsOfItsShapeUpToTheLimit) {
    bulletAttrs = {{"bounce", 1}};
    // Read from the record of the id that the other bullet also uses, so the shapes match whatever
    // the table holds.
    int shape = static_cast<int>(GamePlay::Setting::Config::cfg_bullet()->Get(10101).Skillshape());
    Make<Func::Special::BounceModByBulletTrigger>(
        [shape](Func::Special::BounceModByBulletTrigger& s) {
            s.shape = shape;
            s.addBounce = 3;
            s.addLimit = 2;
        });
    Platform::Entity* other = world.CreateEntity("Other");
    other->SetActive(false);
    auto* otherBullet = other->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
    auto* collider = other->AddComponent<Platform::CircleCollider2D>();
    // The collector leads from the touched collider to its bullet; the plain object below has
    // none.
    other->AddComponent<Func::BulletCollector>([otherBullet](Func::BulletCollector& c) {
        c.bullet = Platform::Ref<Quorvel::Skill::IBullet>(otherBullet);
    });
    other->SetActive(true);
    Platform::Entity* plain = world.CreateEntity("Plain");
    auto* plainCollider = plain->AddComponent<Platform::CircleCollider2D>();
    bullet->OnBulletTrigger(*plainCollider);  // no bullet behind it
    EXPECT_EQ(bounce->bounce, 1);
    for (int i = 0; i < 3; ++i) {
        bullet->OnBulletTrigger(*collider);
    }
    // The third touch is over the limit of 2, so the result is 7 and not 10.
    EXPECT_EQ(bounce->bounce, 1 + 3 + 3);
}

}  // namespace
}  // namespace ShotTest
