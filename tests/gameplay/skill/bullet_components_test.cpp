/*
 * Tests the small components that sit on a bullet or an emitter and decide when a bullet ends, how
 * it looks at its start, where it homes and where it is listed. Fire takes the full path, from
 * template and emitter to a started bullet, while MakeBullet assembles an inactive object that a
 * test activates and then starts with Init. Attribute maps are filled before that start. Contacts,
 * collisions and arrivals are mostly fed in by direct calls, and time passes only through Tick at
 * 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shot_world.h"
#include "gameplay/move/acc_move.h"
#include "gameplay/skill/func/bullet/acc_move_ani_speed.h"
#include "gameplay/skill/func/bullet/acc_move_next.h"
#include "gameplay/skill/func/bullet/area.h"
#include "gameplay/skill/func/bullet/bird_tag.h"
#include "gameplay/skill/func/bullet/bounce.h"
#include "gameplay/skill/func/bullet/count_tag.h"
#include "gameplay/skill/func/bullet/disable_on_recover.h"
#include "gameplay/skill/func/bullet/facing.h"
#include "gameplay/skill/func/bullet/init_bullet.h"
#include "gameplay/skill/func/bullet/move_dir_angle.h"
#include "gameplay/skill/func/bullet/play_ani_on_recover.h"
#include "gameplay/skill/func/bullet/recover_by_cross.h"
#include "gameplay/skill/func/bullet/recover_by_duration.h"
#include "gameplay/skill/func/bullet/recover_by_event.h"
#include "gameplay/skill/func/bullet/recover_by_time.h"
#include "gameplay/skill/func/bullet/tower_tag.h"
#include "gameplay/skill/func/emitter/footprint_bullet.h"
#include "gameplay/skill/func/emitter/set_ani_speed.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_player.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
namespace Func = Quorvel::Skill::Func::Bullet;

// A bolt that hurts and ends after "cross" enemy hits; one that bounces; one with a facing.
const char* kCrossTemplate = R"({ "object": { "name": "Cross", "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "Quorvel::Skill::Func::Bullet::Damage" },
    { "type": "Quorvel::Skill::Func::Bullet::RecoverByCross" } ] } })";
// Like Cross, this has neither a mover nor a collider, so the bullet stays where it was made and
// meets only the contacts that a test hands it.
const char* kBounceTemplate = R"({ "object": { "name": "Ball", "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10101 } },
    { "type": "Quorvel::Skill::Func::Bullet::Damage" },
    { "type": "Quorvel::Skill::Func::Bullet::Bounce" } ] } })";

class BulletComponentsTest : public ShotWorld {
  protected:
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        content.Write("templates/cross.json", kCrossTemplate);
        content.Write("templates/ball.json", kBounceTemplate);
        entries.push_back({"Cross", "template", "templates/cross.json", {}, "", "bullet-cross"});
        entries.push_back({"Ball", "template", "templates/ball.json", {}, "", "bullet-ball"});
    }

    void SetUp() override {
        ShotWorld::SetUp();
        // Added after the base SetUp, which has already finished the list once, so OnAfterLoad has
        // to run again for the two new keys.
        bulletList.assets.AddItem("cross", Reference("bullet-cross"));
        bulletList.assets.AddItem("ball", Reference("bullet-ball"));
        bulletList.assets.OnAfterLoad();
    }

    // One started bullet of the template `name` at the origin.
    Bullet* Fire(const std::string& name) {
        // Set before the shot because the tool's model callback reads it. The name must be a key
        // of the bullet list.
        model = name;
        gun->Init(10101);
        gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
        Tick(2);
        std::vector<Bullet*> bullets = ActiveBullets();
        // Returns the last active child, or null if the shot produced nothing. This identifies the
        // new bullet as long as only one is out at a time.
        return bullets.empty() ? nullptr : bullets.back();
    }

    // A bullet object built in code, inactive until `Activate`.
    Platform::Entity* MakeBullet(const std::string& name) {
        Platform::Entity* object = world.CreateEntity(name);
        // Switched off before the first component goes on. The enable callbacks then wait for
        // SetActive(true), when the fields are set and the sibling components exist.
        object->SetActive(false);
        object->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        return object;
    }

    // A collider that leads to no enemy.
    Platform::Collider2D& Rock() {
        // Made on first use and shared for the rest of the test.
        if (!rock) {
            rock = world.CreateEntity("Rock")->AddComponent<Platform::CircleCollider2D>();
        }
        return *rock;
    }

    Platform::CircleCollider2D* rock = nullptr;
};

TEST_F(BulletComponentsTest, RecoverByCrossEndsOnTheThirdEnemyHitAndIgnoresHarmlessContacts) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    ASSERT_NE(enemy, nullptr);
    bulletAttrs = {{"atk", 5}, {"cross", 3}};
    Bullet* bolt = Fire("cross");
    ASSERT_NE(bolt, nullptr);
    // The sequence is enemy, rock, rock, enemy. The rocks lead to no enemy, so the count stands at
    // 2 of 3 and the bolt flies on; the next enemy contact is the third.
    bolt->OnBulletTrigger(*enemy->colliderAvatar);
    bolt->OnBulletTrigger(Rock());
    bolt->OnBulletTrigger(Rock());
    bolt->OnBulletTrigger(*enemy->colliderAvatar);
    EXPECT_FALSE(bolt->isRecovering);
    EXPECT_EQ(bolt->entity().GetComponent<Func::RecoverByCross>()->count, 2);
    bolt->OnBulletTrigger(*enemy->colliderAvatar);
    EXPECT_TRUE(bolt->isRecovering);
}

TEST_F(BulletComponentsTest, RecoverByCrossStartsCountingAgainInTheNextUse) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(2, {3, 0});
    bulletAttrs = {{"atk", 5}, {"cross", 2}};
    Bullet* bolt = Fire("cross");
    bolt->OnBulletTrigger(*enemy->colliderAvatar);
    bolt->Recover();
    // Gives the recovered bolt time to go back, so that the next shot can take it up again.
    Tick(2);
    Bullet* again = Fire("cross");
    // The test says something only if the same object is reused. A count carried over would reach
    // 1 + 1 = 2 on the next hit and end the bolt.
    ASSERT_EQ(again, bolt);
    again->OnBulletTrigger(*enemy->colliderAvatar);
    EXPECT_FALSE(again->isRecovering);
}

// A physical collision of `bullet` with the enemy's hit collider.
void Collide(Bullet& bullet, Quorvel::Enemy::Live& enemy) {
    // No physics step is involved: only the other collider is filled in, and the handler is called
    // directly. The enemy is found through the collector that SpawnTarget puts on the avatar.
    Platform::Collision2D collision;
    collision.collider = Platform::Ref<Platform::Collider2D>(enemy.colliderAvatar.get());
    bullet.entity().GetComponent<Func::Bounce>()->OnCollisionEnter(collision);
}

TEST_F(BulletComponentsTest, BounceTwoEndsOnTheSecondEnemyCollisionAndDamagesEachTime) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    // The long duration keeps the time limit out of the way, so only the count can end the ball.
    // The last collision still does its damage, hence 10 in total.
    bulletAttrs = {{"atk", 5}, {"bounce", 2}, {"duration", 5000}};
    Bullet* ball = Fire("ball");
    ASSERT_NE(ball, nullptr);
    int hp = enemy->hp();
    Collide(*ball, *enemy);
    EXPECT_FALSE(ball->isRecovering);
    EXPECT_EQ(enemy->hp(), hp - 5);
    Collide(*ball, *enemy);
    EXPECT_TRUE(ball->isRecovering);
    EXPECT_EQ(enemy->hp(), hp - 10);
}

TEST_F(BulletComponentsTest, BounceZeroLivesUntilDurationPassesWithoutAnEnemyCollision) {
    Quorvel::Enemy::Live* enemy = SpawnTarget(1, {3, 0});
    // With bounce at 0 there is no limit by count, so three collisions leave the ball alive.
    // Duration is in milliseconds: 200 means 0.2 s.
    bulletAttrs = {{"atk", 1}, {"bounce", 0}, {"duration", 200}};
    Bullet* ball = Fire("ball");
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 3; ++i) {
        Collide(*ball, *enemy);
    }
    Tick(7);  // 0.14 s since the last enemy collision
    EXPECT_FALSE(ball->isRecovering);
    Collide(*ball, *enemy);  // the clock starts again
    // 0.14 s have passed since the latest collision but 0.28 s since the ones before it, so the
    // ball lives only because the clock was restarted. Four more frames make 0.22 s and end it.
    Tick(7);
    EXPECT_FALSE(ball->isRecovering);
    Tick(4);
    EXPECT_TRUE(ball->isRecovering);
}

TEST_F(BulletComponentsTest, BounceCollisionsWithoutAnEnemyNeitherCountNorRestartTheClock) {
    // A limit of 1 would end the ball at once if the rock counted as a bounce.
    bulletAttrs = {{"atk", 1}, {"bounce", 1}, {"duration", 100}};
    Bullet* ball = Fire("ball");
    ASSERT_NE(ball, nullptr);
    Platform::Collision2D collision;
    collision.collider = Platform::Ref<Platform::Collider2D>(&Rock());
    ball->entity().GetComponent<Func::Bounce>()->OnCollisionEnter(collision);
    EXPECT_FALSE(ball->isRecovering);
    // Six frames are 0.12 s, more than the 0.1 s allowed.
    Tick(6);
    EXPECT_TRUE(ball->isRecovering);
}

TEST_F(BulletComponentsTest, RecoverByTimeCountsFromActivationAndRecoverByDurationFromTheStart) {
    // The attribute is in milliseconds while the `time` field below is in seconds, so both limits
    // are 0.5 s. The two bullets differ only in the moment from which they count.
    bulletAttrs = {{"duration", 500}};
    gun->Init(10101);
    Platform::Entity* timed = MakeBullet("Timed");
    timed->AddComponent<Func::RecoverByTime>([](Func::RecoverByTime& r) { r.time = 0.5f; });
    Platform::Entity* lasting = MakeBullet("Lasting");
    lasting->AddComponent<Func::RecoverByDuration>();
    timed->SetActive(true);
    lasting->SetActive(true);
    Tick(15);  // 0.3 s out of the pool, not started yet
    Bullet* byTime = timed->GetComponent<Bullet>();
    Bullet* byDuration = lasting->GetComponent<Bullet>();
    // Init is the start for both bullets, but only the duration clock begins here; the other has
    // been running since SetActive.
    byTime->Init(gun);
    byDuration->Init(gun);
    Tick(11);  // 0.52 s since activation, 0.22 s since the start
    EXPECT_TRUE(byTime->isRecovering);
    EXPECT_FALSE(byDuration->isRecovering);
    Tick(15);  // 0.52 s since the start
    EXPECT_TRUE(byDuration->isRecovering);
}

TEST_F(BulletComponentsTest, RecoverByDurationIsCancelledWhenDisabled) {
    bulletAttrs = {{"duration", 100}};
    gun->Init(10101);
    Platform::Entity* lasting = MakeBullet("Lasting");
    auto* recover = lasting->AddComponent<Func::RecoverByDuration>();
    lasting->SetActive(true);
    Bullet* bullet = lasting->GetComponent<Bullet>();
    bullet->Init(gun);
    // Only this component is switched off; the bullet itself stays active. The 0.2 s that follow
    // are twice the duration, so a pending end would have shown.
    recover->setEnabled(false);
    Tick(10);
    EXPECT_FALSE(bullet->isRecovering);
}

TEST_F(BulletComponentsTest, RecoverByEventEndsOnItsNameOnly) {
    gun->Init(10101);
    Platform::Entity* object = MakeBullet("Listener");
    // The component listens to the event hub on its own object. No tick is needed: the bullet is
    // recovering as soon as the matching Trigger returns.
    auto* hub = object->AddComponent<Common::Event::EventTarget>();
    object->AddComponent<Func::RecoverByEvent>(
        [](Func::RecoverByEvent& r) { r.eventName = "Pop"; });
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    bullet->Init(gun);
    hub->Trigger("Other");
    EXPECT_FALSE(bullet->isRecovering);
    hub->Trigger("Pop");
    EXPECT_TRUE(bullet->isRecovering);
}

// One row of the table: the hero's facing, the x scale before the start, and the x scale expected
// after it.
struct FacingCase {
    int characterFacing;
    float scaleX;
    float expected;
};

class FacingTest : public BulletComponentsTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, TurnsTheBulletAgainstTheHerosFacing) {
    const FacingCase& c = GetParam();
    env->characterFacing = c.characterFacing;
    gun->Init(10101);
    Platform::Entity* object = MakeBullet("Faced");
    object->transform().setLocalScale(glm::vec3(c.scaleX, 3, 4));
    object->AddComponent<Func::Facing>();
    object->SetActive(true);
    object->GetComponent<Bullet>()->Init(gun);
    // Only the sign of x is decided, opposite to the facing, while its size is kept: facing 1
    // turns both 2 and -2 into -2. The uneven 3 and 4 show that y and z are left alone.
    EXPECT_EQ(object->transform().localScale(), glm::vec3(c.expected, 3, 4));
}

// Each facing is tried with both starting signs. The result does not depend on the old sign, so
// starting a bullet that is already turned does not flip it back.
INSTANTIATE_TEST_SUITE_P(Table, FacingTest,
                         ::testing::Values(FacingCase{1, 2, -2}, FacingCase{1, -2, -2},
                                           FacingCase{-1, 2, 2}, FacingCase{-1, -2, 2}));

// Lets a test choose a homing mode and read off what the mover aims at. Arrivals are played by
// invoking OnReach, so nothing has to move.
class AccMoveNextTest : public BulletComponentsTest {
  protected:
    // A homing object with `mode` selected, made after the around points exist.
    Func::AccMoveNext* MakeHoming(Func::AccMoveNext::Mode mode) {
        Platform::Entity* object = world.CreateEntity("Homing");
        object->AddComponent<Platform::Rigidbody2D>();
        // Remembers the newest mover. After a second call the checks read the second object, not
        // the first.
        mover = object->AddComponent<GamePlay::Func::AccMove>();
        // The mode is set in the initializer because the object is already active and the first
        // aim is read right after this call.
        return object->AddComponent<Func::AccMoveNext>(
            [mode](Func::AccMoveNext& next) { next.funcs.sub = mode; });
    }

    // The index of the around point the mover aims at, or -1.
    int AimedPoint() const {
        for (size_t i = 0; i < env->aroundPoints.size(); ++i) {
            if (mover->target == env->aroundPoints[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    GamePlay::Func::AccMove* mover = nullptr;
};

TEST_F(AccMoveNextTest, AroundVisitsTheRingFromPointOne) {
    for (int i = 0; i < 4; ++i) {
        env->aroundPoints.emplace_back(world.CreateEntity("Point" + std::to_string(i)));
    }
    MakeHoming(Func::AccMoveNext::Mode::Around);
    // The first aim is taken before any arrival and is already point 1, not 0. Four arrivals then
    // give 2, 3, 0 and 1 again.
    std::vector<int> visited = {AimedPoint()};
    for (int i = 0; i < 4; ++i) {
        mover->OnReach.Invoke();
        visited.push_back(AimedPoint());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(mover->drag, 1);
    EXPECT_EQ(mover->checkRange, 2);
}

TEST_F(AccMoveNextTest, AroundWithASinglePointAimsAtItAndWithNoneLeavesTheTarget) {
    env->aroundPoints.emplace_back(world.CreateEntity("Only"));
    MakeHoming(Func::AccMoveNext::Mode::Around);
    // With one point there is no index 1, so the aim wraps to 0.
    EXPECT_EQ(AimedPoint(), 0);
    // An empty ring offers nothing to wrap around or to index, so an arrival leaves the old target
    // in place.
    env->aroundPoints.clear();
    Platform::Entity* before = mover->target.get();
    mover->OnReach.Invoke();
    EXPECT_EQ(mover->target.get(), before);
}

TEST_F(AccMoveNextTest, AroundWrapsAtTheRingsCurrentSizeWhenItShrinks) {
    for (int i = 0; i < 4; ++i) {
        env->aroundPoints.emplace_back(world.CreateEntity("Point" + std::to_string(i)));
    }
    MakeHoming(Func::AccMoveNext::Mode::Around);
    mover->OnReach.Invoke();
    mover->OnReach.Invoke();
    ASSERT_EQ(AimedPoint(), 3);
    // The mover aims at index 3, which no longer exists. The step to the next point has to be
    // checked against two points, and it lands on 0.
    env->aroundPoints.resize(2);
    mover->OnReach.Invoke();
    EXPECT_EQ(AimedPoint(), 0);
}

TEST_F(AccMoveNextTest, PlayerAndRandomWithoutEnemiesAimAtTheHero) {
    MakeHoming(Func::AccMoveNext::Mode::Player);
    EXPECT_EQ(mover->target.get(), player);
    EXPECT_EQ(mover->checkRange, 1.5f);
    // Makes a second homing object. No enemy was spawned, so the random mode falls back to the
    // hero, but with its own drag and range.
    MakeHoming(Func::AccMoveNext::Mode::Random);
    EXPECT_EQ(mover->target.get(), player);
    EXPECT_EQ(mover->drag, 0.1f);
    EXPECT_EQ(mover->checkRange, 1);
}

// A script keeps a mode's action, or the mover's OnReach with the component's listener in it
// (reading either gives a copy), and calls it after the component alone is gone: nothing
// aims the mover any more.
TEST_F(AccMoveNextTest, KeptActionsDoNothingOnceTheComponentIsDestroyed) {
    Func::AccMoveNext* homing = MakeHoming(Func::AccMoveNext::Mode::Player);
    // Both copies are taken while the component lives. They outlast it, so what they captured must
    // not reach into the destroyed component.
    Platform::Function<void()> action = homing->funcs.funcs.Get(Func::AccMoveNext::Mode::Player);
    Platform::Delegate<void()> reach = mover->OnReach;
    ASSERT_TRUE(action);
    ASSERT_EQ(mover->target.get(), player);
    world.DestroyImmediate(homing);
    // Cleared so that a late aim at the hero would be visible; the target was the hero before.
    mover->target = nullptr;
    action();
    reach.Invoke();
    EXPECT_EQ(mover->target.get(), nullptr);
}

TEST_F(BulletComponentsTest, AccMoveAniSpeedFollowsTheMoverAndShowsOneWhileItIsDisabled) {
    Platform::Entity* object = MakeBullet("Bird");
    object->AddComponent<Platform::Rigidbody2D>();
    auto* mover = object->AddComponent<GamePlay::Func::AccMove>([this](GamePlay::Func::AccMove& m) {
        m.target = Platform::Ref<Platform::Entity>(player);
        m.acceleration = 20;
    });
    auto* ani = object->AddComponent<Platform::AnimationPlayer>();
    object->AddComponent<Func::AccMoveAniSpeed>([](Func::AccMoveAniSpeed& a) { a.scale = 2; });
    // Placed away from the hero so that the mover has a distance over which to pick up speed.
    object->transform().setPosition(glm::vec3(10, 0, 0));
    object->SetActive(true);
    Tick(5);
    // Guards the next check, which would hold trivially with both speeds at 0.
    ASSERT_GT(mover->speed, 0);
    EXPECT_FLOAT_EQ(ani->speed, 2 * mover->speed);
    mover->setEnabled(false);
    Tick(1);
    EXPECT_EQ(ani->speed, 1);
}

TEST_F(BulletComponentsTest, DisableOnRecoverTurnsItsListOffLastToFirst) {
    gun->Init(10101);
    Platform::Entity* object = MakeBullet("Lamp");
    std::vector<std::string> order;
    // Writes its name when disabled, which turns the order of switching off into a list that can
    // be compared.
    struct Part : public Platform::Component {
        std::string name;
        std::vector<std::string>* order = nullptr;
        void OnDisable() override { order->push_back(name); }
    };
    auto* a = object->AddComponent<Part>([&](Part& p) { p.name = "a", p.order = &order; });
    auto* b = object->AddComponent<Part>([&](Part& p) { p.name = "b", p.order = &order; });
    object->AddComponent<Func::DisableOnRecover>([&](Func::DisableOnRecover& d) {
        d.offList = {Platform::Ref<Platform::Component>(a), Platform::Ref<Platform::Component>(b)};
    });
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    bullet->Init(gun);
    bullet->Recover();
    // The list holds a, then b, and is worked through from the back. Each part is reported once,
    // and already by the time Recover returns.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(BulletComponentsTest, PlayAniOnRecoverHoldsTheBulletUntilTheClipEnds) {
    gun->Init(10101);
    Platform::Entity* object = MakeBullet("Pop");
    auto clip = std::make_shared<Platform::AnimationClip>("pop", 0.2f);
    object->AddComponent<Platform::AnimationPlayer>();
    object->AddComponent<Func::PlayAniOnRecover>(
        [&](Func::PlayAniOnRecover& p) { p.aniClip = clip; });
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    bullet->Init(gun);
    // Recover only begins the end here. The emitter reference serves as the sign that the bullet
    // is still out: set after 0.1 s of the 0.2 s clip, empty after 0.26 s.
    bullet->Recover();
    Tick(5);
    EXPECT_TRUE(bullet->emitter);  // still out: the end animation plays
    Tick(8);
    EXPECT_FALSE(bullet->emitter);
}

TEST_F(BulletComponentsTest, AreaAndMoveDirAngleApplyTheirValuesAtTheStart) {
    bulletAttrs = {{"area", 1.5f}};
    gun->Init(10101);
    Platform::Entity* object = MakeBullet("Wide");
    auto* mover = object->AddComponent<GamePlay::Func::MoveWithDirection>();
    object->AddComponent<Func::Area>();
    object->AddComponent<Func::MoveDirAngle>();
    object->transform().setLocalEulerAngles(glm::vec3(10, 20, 0));
    object->SetActive(true);
    // Set after activation but before Init, so the angle has to be taken at the start and not when
    // the object is enabled.
    mover->dir = glm::vec3(-1, 0, 0);
    object->GetComponent<Bullet>()->Init(gun);
    EXPECT_EQ(object->transform().localScale(), glm::vec3(1.5f, 1.5f, 1));
    // The direction points left, at 180 degrees, and the expected z is 90: the angle by which
    // something pointing up is turned to point left. The x and y angles are kept, just as the area
    // scales x and y but not z.
    EXPECT_EQ(object->transform().localEulerAngles(), glm::vec3(10, 20, 90));
}

TEST_F(BulletComponentsTest, TagsFollowTheTimeOutOfThePool) {
    Platform::Entity* object = world.CreateEntity("Tower");
    object->SetActive(false);
    auto* bullet = object->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
    auto* tower = object->AddComponent<Func::TowerTag>();
    object->AddComponent<Func::BirdTag>([](Func::BirdTag& b) { b.element = 2; });
    auto* count = object->AddComponent<Func::CountTag>();
    object->SetActive(true);
    count->objKey = "towers";
    // The test counts the object in by hand. Disabling the tag takes that count back under its
    // key, so the total returns to 0, and then empties the key.
    env->counter.CountVal("towers");
    ASSERT_EQ(env->towers.size(), 1u);
    EXPECT_EQ(env->towers[0].get(), tower);
    ASSERT_NE(env->birds[2], nullptr);
    EXPECT_EQ(env->birds[2]->size(), 1u);
    // The bird list holds the bullet, whereas the tower list above holds the tag component itself.
    EXPECT_EQ((*env->birds[2])[0].get(), bullet);
    object->SetActive(false);
    EXPECT_TRUE(env->towers.empty());
    // The list for the element stays in place after the last bird leaves; only its content goes.
    EXPECT_TRUE(env->birds[2]->empty());
    EXPECT_EQ(env->counter.GetCount("towers"), 0);
    EXPECT_TRUE(count->objKey.empty());
}

TEST_F(BulletComponentsTest, InitEmitterBulletLooksTheEmitterUpAtEveryEnableAndInitOnEnableOnce) {
    Platform::Entity* late = MakeBullet("Late");
    late->AddComponent<Func::InitEmitterBullet>(
        [](Func::InitEmitterBullet& i) { i.emitterId = 10101; });
    Platform::Entity* early = MakeBullet("Early");
    early->AddComponent<Func::InitOnEnable>([](Func::InitOnEnable& i) { i.emitterId = 10101; });
    late->SetActive(true);
    early->SetActive(true);
    // No emitter is registered under the id yet, so this first enable finds nothing and leaves the
    // bullet without one.
    EXPECT_FALSE(late->GetComponent<Bullet>()->emitter);
    gun->Init(10101);  // registers the emitter under its id
    late->SetActive(false);
    early->SetActive(false);
    // The second enable tells the two apart: one component asks again and finds the gun, while the
    // other has used its only try.
    late->SetActive(true);
    early->SetActive(true);
    EXPECT_EQ(late->GetComponent<Bullet>()->emitter.get(), gun);
    EXPECT_FALSE(early->GetComponent<Bullet>()->emitter);
}

TEST_F(BulletComponentsTest, SetAniSpeedJoinsTheShotAndLeavesWhatWasThere) {
    Platform::Entity* object = &gun->entity();
    auto* ani = object->AddComponent<Platform::AnimationPlayer>();
    int shots = 0;
    // Assigned before the component is added, so the shot must call both this counter and the
    // component's part.
    gun->excute = Quorvel::Skill::Emitter::ExcuteFunc([&shots] { ++shots; });
    emitterAttrs["startSpeed"] = 3;
    gun->Init(10101);
    auto* speed = object->AddComponent<Quorvel::Skill::Func::Emitter::SetAniSpeed>();
    gun->excute();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(ani->speed, 3);
    speed->setEnabled(false);
    // Set to a value other than 3, so that a write by the disabled component would show. The
    // counter still goes up, which proves that only the component's part left the shot.
    ani->speed = 1;
    gun->excute();
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(ani->speed, 1);
}

// The footprint bullet component alone is destroyed: its footprint still walks, and the check
// and spawn that the component gave it neither read it nor print any more.
TEST_F(BulletComponentsTest, AFootprintOutlivingItsFootprintBulletPrintsNothing) {
    Platform::Entity* object = &gun->entity();
    // With a spacing of 1, each move of 2 units below is long enough to call for a print.
    auto* steps = object->AddComponent<GamePlay::Func::Footprint>(
        [](GamePlay::Func::Footprint& f) { f.spacing = 1; });
    auto* trail = object->AddComponent<Quorvel::Skill::Func::Emitter::FootprintBullet>(
        [](Quorvel::Skill::Func::Emitter::FootprintBullet& b) { b.checkTag = "Print"; });
    gun->Init(10101);
    const size_t before = ActiveBullets().size();
    object->transform().setPosition({2, 0, 0});
    Tick(2);
    const size_t printed = ActiveBullets().size();
    ASSERT_GT(printed, before) << "a print while the component lives";
    // Removes only the component that supplied the check and the spawn; the footprint keeps both
    // functions and goes on calling them.
    world.DestroyImmediate(trail);
    object->transform().setPosition({4, 0, 0});
    Tick(2);
    EXPECT_EQ(ActiveBullets().size(), printed) << "no print once it is gone";
    // Shows that the footprint did process the second move, so the missing print is not just a
    // walk that stopped.
    EXPECT_EQ(steps->curPos, glm::vec3(4, 0, 0)) << "the footprint itself goes on";
}

}  // namespace
}  // namespace ShotTest
