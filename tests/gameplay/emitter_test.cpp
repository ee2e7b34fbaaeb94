/*
 * An emitter is armed with an ejector id, counts down its cool-down, and creates bullets in
 * several ways; these tests check the timing, the aim, the placing, the pool limits and what is
 * left once it is destroyed. Init comes first in nearly every test, because an emitter without an
 * id does not fire. Shots made by the timer are counted through the excute callback, while most
 * volleys are called directly. Bullets appear only some ticks after the call, so tests settle
 * before they look at them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <stdexcept>
#include <vector>

#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/emit_ex.h"
#include "shot_world.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::EmitEx;
using Quorvel::Skill::Emitter;

class EmitterTest : public ShotWorld {
  protected:
    // Ticks until nothing is loading any more (templates load over a few frames).
    void Settle() { Tick(5); }

    int shots = 0;
};

TEST_F(EmitterTest, InitArmsTheEmitterWhichFiresAtTheFirstStepThenAtItsCoolDown) {
    // The callback is set before the emitter has an id, so the count of 0 comes from the missing
    // id and not from a missing callback.
    gun->excute = [this] { ++shots; };
    Tick(3);
    EXPECT_EQ(shots, 0) << "an emitter without an id never fires";
    gun->Init(10101);
    EXPECT_EQ(gun->id(), 10101);
    EXPECT_EQ(gun->skillId, 1);
    EXPECT_EQ(env->emitters.Get(10101).get(), gun);
    Tick();
    EXPECT_EQ(shots, 1);
    EXPECT_FLOAT_EQ(gun->timer.interval(), 1.0f);
    // The interval of 1 s has not run out after 45 ticks and has after 55, which leaves room for
    // the rounding of the tick length.
    Tick(45);
    EXPECT_EQ(shots, 1);
    Tick(10);
    EXPECT_EQ(shots, 2);
}

TEST_F(EmitterTest, AFailingExcuteStillRestartsTheCoolDown) {
    // The count goes up before the throw, so failed attempts are counted as well.
    gun->excute = [this] {
        ++shots;
        throw std::runtime_error("the shot callback failed");
    };
    gun->Init(10101);
    Tick();
    EXPECT_EQ(shots, 1);
    // The exception ends in the log and does not leave the tick; the interval is set all the same.
    EXPECT_TRUE(log.Contains("the shot callback failed"));
    EXPECT_FLOAT_EQ(gun->timer.interval(), 1.0f);
    Tick(45);
    EXPECT_EQ(shots, 1) << "a failing excute must not make the emitter fire at every step";
    Tick(10);
    EXPECT_EQ(shots, 2);
}

TEST_F(EmitterTest, EveryShotAsksTheScriptLayerAgain) {
    gun->Init(10101);
    Tick();
    // The questions asked by Init and by the first shot are dropped, so the list below holds only
    // those of the second shot.
    asked.clear();
    emitterAttrs["coolDown"] = 200;
    // Ends the running wait, so the next tick fires at once and has to ask for the new cool-down
    // of 200 ms, which becomes 0.2 s.
    gun->timer.ReduceAll();
    Tick();
    EXPECT_EQ(asked, std::vector<std::string>{"emitter 10101 coolDown"});
    EXPECT_FLOAT_EQ(gun->timer.interval(), 0.2f);
}

TEST_F(EmitterTest, AnInitWithAnUnknownEjectorLeavesTheEmitterUnarmed) {
    gun->excute = [this] { ++shots; };
    EXPECT_THROW(gun->Init(999), std::exception);
    // A failed Init must leave nothing half done: no id, no registration under 999 and no shots in
    // the ticks that follow.
    EXPECT_EQ(gun->id(), 0);
    EXPECT_FALSE(env->emitters.Get(999));
    Tick(10);
    EXPECT_EQ(shots, 0);
}

TEST_F(EmitterTest, ADurativeEmitterCoolsDownForBothPartsAndAcceptsCutsUpToItsCoolDown) {
    emitterAttrs = {{"coolDown", 5000}, {"duration", 3000}, {"bulletId", 10201}};
    gun->Init(10201);
    Tick();
    // The wait covers both parts: 5000 ms of cool-down and 3000 ms of duration make 8 s.
    EXPECT_FLOAT_EQ(gun->timer.interval(), 8.0f);
    // Cuts add up and may reach the cool-down part but not eat into the duration: 2 and 3 make the
    // full 5, so a further 0.1 is refused and leaves the sum at 5.
    EXPECT_TRUE(gun->ReduceCoolDown(2));
    EXPECT_TRUE(gun->ReduceCoolDown(3));
    EXPECT_FALSE(gun->ReduceCoolDown(0.1f));
    EXPECT_FLOAT_EQ(gun->coolDownReducePer, 5.0f);
    // The reset clears the sum of cuts, so the whole 5 can be taken again.
    gun->ResetCoolDown();
    EXPECT_TRUE(gun->ReduceCoolDown(5));
}

TEST_F(EmitterTest, ANonDurativeEmitterTakesAnyCutAndFiresAtTheNextStep) {
    gun->excute = [this] { ++shots; };
    gun->Init(10101);
    Tick();
    // The cut of 5 s is larger than the whole interval of 1 s and is accepted anyway, unlike for a
    // durative emitter.
    EXPECT_TRUE(gun->ReduceCoolDown(5));
    Tick();
    EXPECT_EQ(shots, 2);
    // The 4 s cut in excess are not carried over, as the new wait starts at the full 1 s.
    EXPECT_FLOAT_EQ(gun->timer.dt, 1.0f);
}

TEST_F(EmitterTest, AnOverriddenCoolDownHoldsAtEveryRestartWhileCutsFollowTheCoolDownPart) {
    emitterAttrs = {{"coolDown", 5000}, {"duration", 3000}};
    gun->Init(10201);
    // The override replaces the 8 s that the attributes would give.
    gun->SetCoolDownPro(true, 2);
    Tick();
    EXPECT_FLOAT_EQ(gun->timer.interval(), 2.0f);
    // The limit for cuts still comes from the coolDown attribute, so 5 s are accepted although the
    // overridden wait is only 2 s.
    EXPECT_TRUE(gun->ReduceCoolDown(5));
    EXPECT_FALSE(gun->ReduceCoolDown(0.1f));
}

TEST_F(EmitterTest, ACoolDownOfZeroFiresOncePerStepAndAVolleyIsCut) {
    emitterAttrs = {{"coolDown", 0}, {"bulletId", 10201}, {"num", 1500}};
    // Bullets of this model stay where they are made, so none leaves before the children are
    // counted.
    model = "mine";
    gun->excute = [this] {
        ++shots;
        // Only the first shot fires the volley. The emitter fires on each of the ticks, and
        // further volleys would add to the count of 1000.
        if (shots == 1) {
            gun->CreateDirBullet(glm::vec3(0), glm::vec3(1, 0, 0), 1500);
        }
    };
    gun->Init(10201);
    Tick(4);
    // Four ticks give four shots: an interval of 0 must not make the emitter fire more than once,
    // or without end, inside one tick.
    EXPECT_EQ(shots, 4);
    Settle();
    EXPECT_EQ(objLayer->transform().children().size(), 1000u);
    EXPECT_TRUE(log.Contains("a volley of 1500 bullets is cut to 1000"));
}

TEST_F(EmitterTest, NoModelDeactivatesTheEmitterAndAnUnknownNameCreatesNothing) {
    gun->Init(10101);
    // A name that matches no template is a failed load: nothing is created and the emitter stays
    // active. Having no name at all, tried next, switches the whole emitter off.
    model = "nothing-by-that-name";
    gun->CreateBullet(glm::vec3(0));
    Settle();
    EXPECT_TRUE(gun->entity().activeSelf());
    EXPECT_TRUE(objLayer->transform().children().empty());
    model = std::nullopt;
    gun->excute = [this] { ++shots; };
    gun->CreateBullet(glm::vec3(0));
    // Checked without a tick in between, so the emitter must be off by the time the call returns.
    EXPECT_FALSE(gun->entity().activeSelf());
    EXPECT_EQ(gun->bulletAsset, nullptr);
    Tick(3);
    EXPECT_EQ(shots, 0) << "an inactive emitter does not tick";
}

TEST_F(EmitterTest, AnAimedVolleyTakesTheEnemiesInSearchOrderThenTheUnitCircle) {
    SpawnTarget(1, {6, 0});
    SpawnTarget(1, {2, 0});
    SpawnTarget(1, {-4, 0});
    SpawnTarget(1, {30, 0});  // off screen
    search->Search();
    gun->Init(10101);
    // The aims are copied before the shot, in the order the search lists them, as the volley is
    // expected to use that same order.
    std::vector<glm::vec3> aims;
    for (const Platform::Ref<Platform::Entity>& body : search->GetList()) {
        aims.push_back(body->transform().position());
    }
    ASSERT_EQ(aims.size(), 3u);
    // The nearest enemy comes first although it was spawned second. The tolerance is there because
    // the search lists bodies, which need not stand exactly at the spawn point.
    EXPECT_NEAR(aims[0].x, 2, 0.5f);
    glm::vec3 start(1, 1, 5);
    gun->CreateAimBullet(start, 5);
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 5u);
    for (size_t i = 0; i < bullets.size(); ++i) {
        auto* mover = bullets[i]->entity().GetComponent<GamePlay::Func::MoveWithDirection>();
        ASSERT_NE(mover, nullptr);
        EXPECT_TRUE(mover->enabled());
        EXPECT_EQ(mover->dir.z, 0.0f);
        EXPECT_EQ(bullets[i]->emitter.get(), gun);
        if (i < 3) {
            // For the first three bullets the direction is the plain offset from start to aim and
            // is not normalised: an aim near (2, 0) seen from (1, 1) gives about (1, -1). The two
            // bullets without an enemy get a direction of length 1.
            EXPECT_NEAR(mover->dir.x, aims[i].x - 1, 1e-4f) << i;
            EXPECT_NEAR(mover->dir.y, aims[i].y - 1, 1e-4f) << i;
        } else {
            EXPECT_NEAR(glm::length(mover->dir), 1.0f, 1e-4f) << i;
        }
    }
}

TEST_F(EmitterTest, AnAimedVolleyNeedsAnEnemyOnScreenWhileARandomOneFiresAnyway) {
    gun->Init(10101);
    search->Search();
    // The search ran and found nobody, so the aimed volley creates no bullets at all, while the
    // random one below makes all three with directions of length 1.
    gun->CreateAimBullet(glm::vec3(0), 3);
    Settle();
    EXPECT_TRUE(ActiveBullets().empty());
    gun->CreateRandomAimBullet(glm::vec3(2, 0, 0), 3);
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 3u);
    for (Quorvel::Skill::Bullet* bullet : bullets) {
        auto* mover = bullet->entity().GetComponent<GamePlay::Func::MoveWithDirection>();
        EXPECT_NEAR(glm::length(mover->dir), 1.0f, 1e-4f);
    }
}

TEST_F(EmitterTest, ABulletWithoutAMoverIsPlacedAtItsTargetOnlyByTheAimedVolley) {
    SpawnTarget(1, {4, 2});
    search->Search();
    gun->Init(10201);
    emitterAttrs["bulletId"] = 10201;
    model = "mine";
    gun->CreateAimBullet(glm::vec3(0, 0, 3), 1);
    gun->CreateRandomAimBullet(glm::vec3(1, 1, 3), 1);
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 2u);
    glm::vec3 body = search->GetOne()->transform().position();
    // The bullets are listed in the order they were made, so index 0 belongs to the aimed volley,
    // which moved it onto the enemy's body.
    glm::vec3 placed = bullets[0]->entity().transform().position();
    EXPECT_NEAR(placed.x, body.x, 1e-4f);
    EXPECT_NEAR(placed.y, body.y, 1e-4f);
    glm::vec3 kept = bullets[1]->entity().transform().position();
    // The random volley leaves its bullet at the given x and y and drops only z, from 3 to 0.
    EXPECT_EQ(kept, glm::vec3(1, 1, 0));
}

// The text picks the call in the test below, and z is the height expected for a bullet created at
// a height of 7.
struct ZCase {
    const char* operation;
    float z;
};

// EmitterTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class EmitterZTest : public EmitterTest, public ::testing::WithParamInterface<ZCase> {};

TEST_P(EmitterZTest, EachCreateOperationKeepsOrDropsZ) {
    gun->Init(10101);
    glm::vec3 pos(1, 2, 7);
    std::string operation = GetParam().operation;
    if (operation == "CreateBullet(pos)") {
        gun->CreateBullet(pos);
    } else if (operation == "CreateBullet(pos, parent)") {
        gun->CreateBullet(pos, objLayer);
    } else if (operation == "CreateIBullet") {
        gun->CreateIBullet(pos);
    } else if (operation == "CreateDirBullet") {
        gun->CreateDirBullet(pos, glm::vec3(1, 0, 0), 1);
    } else if (operation == "CreateBulletWithDir") {
        gun->CreateBulletWithDir(pos, glm::vec3(0, 1, 0));
    } else if (operation == "CreateBulletWithTarget") {
        gun->CreateBulletWithTarget(pos, player);
    } else if (operation == "CreateRandomAimBullet") {
        gun->CreateRandomAimBullet(pos, 1);
    }
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    // A name in the table that matches no branch creates no bullet and fails here, so a misspelt
    // operation can't pass unnoticed.
    ASSERT_EQ(bullets.size(), 1u);
    glm::vec3 at = bullets[0]->entity().transform().position();
    EXPECT_EQ(at.z, GetParam().z);
}

// The plain CreateBullet and the random volley put the bullet at z 0, while the others keep the 7.
// The aimed volley has no row: no enemy is spawned here, so it would create nothing.
INSTANTIATE_TEST_SUITE_P(Operations, EmitterZTest,
                         ::testing::Values(ZCase{"CreateBullet(pos)", 0},
                                           ZCase{"CreateBullet(pos, parent)", 7},
                                           ZCase{"CreateIBullet", 7}, ZCase{"CreateDirBullet", 7},
                                           ZCase{"CreateBulletWithDir", 7},
                                           ZCase{"CreateBulletWithTarget", 7},
                                           ZCase{"CreateRandomAimBullet", 0}));

TEST_F(EmitterTest, TheDirectionAndTargetOperationsStartTheirBulletWithThem) {
    gun->Init(10101);
    player->transform().setPosition(glm::vec3(3, 4, 0));
    gun->CreateBulletWithTarget(glm::vec3(0, 0, 9), player);
    // A null target creates no bullet, which is why three calls leave two.
    gun->CreateBulletWithTarget(glm::vec3(0), nullptr);
    gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(0, 2, 5));
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 2u);
    // The offset to the player at (3, 4) has length 5 and is normalised to (0.6, 0.8). The start
    // height of 9 does not enter the direction. A direction given by the caller, checked further
    // down, is kept as it is, including its length and z.
    EXPECT_NEAR(bullets[0]->direction.x, 0.6f, 1e-5f);
    EXPECT_NEAR(bullets[0]->direction.y, 0.8f, 1e-5f);
    EXPECT_EQ(bullets[0]->direction.z, 0.0f);
    EXPECT_EQ(bullets[0]->target.get(), player);
    EXPECT_EQ(bullets[1]->direction, glm::vec3(0, 2, 5));
    EXPECT_EQ(bullets[1]->emitter.get(), gun);
}

TEST_F(EmitterTest, AnObjectWithoutABulletGoesBackUnlessCreatedPlain) {
    gun->Init(10101);
    model = "inert";
    // Both calls create the same kind of object. The first promises a bullet, finds none on the
    // object, gives the object back and yields null; the second promises only an entity and leaves
    // it active.
    Platform::Task<Platform::Ref<Quorvel::Skill::IBullet>> ibullet =
        gun->CreateIBullet(glm::vec3(0));
    Platform::Task<Platform::Ref<Platform::Entity>> plain = gun->CreateBullet(glm::vec3(0));
    Settle();
    ASSERT_TRUE(ibullet.IsCompleted());
    EXPECT_FALSE(ibullet.result());
    ASSERT_TRUE(plain.IsCompleted());
    ASSERT_TRUE(plain.result());
    EXPECT_TRUE(plain.result()->activeSelf());
    // An object that went back may still be a child of the layer, so only the active ones are
    // counted.
    int active = 0;
    for (Platform::Transform* child : objLayer->transform().children()) {
        active += child->entity().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
}

TEST_F(EmitterTest, APoolAtItsLimitSkipsBulletsUntilOneComesBack) {
    // The limit of 3 is stored under the emitter's ejector id and is in place before the first
    // shot.
    amounts.map.AddItem(10101, 3);
    amounts.map.OnAfterLoad();
    gun->Init(10101);
    gun->CreateDirBullet(glm::vec3(0), glm::vec3(1, 0, 0), 5);
    Settle();
    std::vector<Quorvel::Skill::Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 3u);
    gun->CreateDirBullet(glm::vec3(0), glm::vec3(1, 0, 0), 5);
    Settle();
    EXPECT_EQ(ActiveBullets().size(), 3u);
    // One bullet goes back and the count falls to 2: shots skipped at the limit are dropped and do
    // not wait for a free place. The next volley of 5 then adds just one.
    bullets[0]->Recover();
    Settle();
    EXPECT_EQ(ActiveBullets().size(), 2u);
    gun->CreateDirBullet(glm::vec3(0), glm::vec3(1, 0, 0), 5);
    Settle();
    EXPECT_EQ(ActiveBullets().size(), 3u);
}

TEST_F(EmitterTest, EmitExFiresByItsTypeWithTheCountCut) {
    SpawnTarget(1, {3, 0});
    search->Search();
    gun->Init(10101);
    // The count is cut, not rounded, so 2.9 gives two bullets.
    emitterAttrs["num"] = 2.9f;
    Platform::Entity* spot = world.CreateEntity("Spot");
    EmitEx order;
    order.emitterId = 10101;
    order.emitType = EmitEx::EmitType::Aim;
    // Emit looks the emitter up by its id and keeps it in the order, so neither this test nor a
    // caller sets it by hand.
    order.Emit(spot);
    Settle();
    EXPECT_EQ(order.emitter.get(), gun);
    EXPECT_EQ(ActiveBullets().size(), 2u);

    Platform::Entity* firedAt = nullptr;
    gun->excutePos = [&](Platform::Entity* at) { firedAt = at; };
    gun->excute = [this] { ++shots; };
    order.emitType = EmitEx::EmitType::SpeicalPos;
    order.Emit(spot);
    order.emitType = EmitEx::EmitType::Speical;
    order.Emit(spot);
    // Each special type calls its own callback. No tick passes between the two orders, so the
    // single shot can't come from the timer, and it shows that SpeicalPos does not call excute as
    // well.
    EXPECT_EQ(firedAt, spot);
    EXPECT_EQ(shots, 1);

    order.emitType = static_cast<EmitEx::EmitType>(9);
    order.Emit(spot);
    EXPECT_TRUE(log.Contains("EmitEx Type Error"));

    // The order still holds the emitter found earlier. An unknown id must clear it, or the order
    // would go on firing from the old one.
    order.emitterId = 4242;
    order.Emit(spot);
    EXPECT_FALSE(order.emitter);
}

TEST_F(EmitterTest, ADestroyedEmitterIsMissingFromItsRegistration) {
    gun->Init(10101);
    gun->excute = [this] { ++shots; };
    // No tick runs between Init and the destruction, so the timer has not fired and a count above
    // 0 could only come from the order below.
    world.DestroyImmediate(&gun->entity());
    EXPECT_FALSE(env->emitters.Get(10101));
    EmitEx order;
    order.emitterId = 10101;
    order.emitType = EmitEx::EmitType::Speical;
    order.Emit(player);
    EXPECT_FALSE(order.emitter);
    EXPECT_EQ(shots, 0);
}

// A script keeps attr.getFunc and timer.OnTimer (reading a field gives a copy) and calls them
// after the emitter is gone: the getter answers 0 and the timer fires nothing.
TEST_F(EmitterTest, KeptCallbacksOfADestroyedEmitterDoNothing) {
    emitterAttrs["num"] = 3;
    gun->Init(10101);
    gun->excute = [this] { ++shots; };
    auto getter = gun->attr.getFunc;
    // A copy of the delegate, so it still exists after the emitter and its timer are gone and can
    // be invoked on its own.
    Platform::Delegate<void()> timer = gun->timer.OnTimer;
    EXPECT_EQ(getter("num"), 3) << "the copy asks while the emitter lives";
    world.DestroyImmediate(&gun->entity());
    // The count is taken after the destruction, so only a shot caused by the kept timer callback
    // could change it.
    const int before = shots;
    EXPECT_EQ(getter("num"), 0);
    timer.Invoke();
    EXPECT_EQ(shots, before);
}

}  // namespace
}  // namespace ShotTest
