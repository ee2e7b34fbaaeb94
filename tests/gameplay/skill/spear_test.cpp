/*
 * Follows a thrown spear through its life: it flies, sticks in the ground, waits to be picked up,
 * and ends by pick-up or after 3 s. The fixture builds the spear from a stub bullet, a mover and
 * three trigger relays, and tests drive it by starting the bullet and calling the relays' trigger
 * methods directly. `Throw` starts a flight and `Land` carries it on until the spear has stuck.
 * Flags set with `Own` switch on specials, whose effects show in scene variables, buffs, enemy
 * health and events.
 */
#include "gameplay/skill/spear/spear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../buff_world.h"
#include "common/physics2d/trigger_relays.h"
#include "common/utils/text.h"
#include "gameplay/move/move_insert_ground.h"
#include "gameplay/skill/ibullet.h"
#include "gameplay/skill/shown_numbers.h"
#include "gameplay/skill/skill_stats.h"
#include "platform/graph/scene_variables.h"
#include "platform/physics/collider2d.h"

namespace BattleTest {
namespace {

using Quorvel::SkillImpl::Spear;

// A bullet that starts and ends as the spear's graph bullet does: its start runs the hooks, its
// end runs them and parks the object.
class SpearBullet : public Quorvel::Skill::IBullet {
  public:
    int recovers = 0;
    void Init(Quorvel::Skill::Emitter*) override { OnInit.Invoke(); }
    void Recover() override {
        ++recovers;
        // The hooks run before the object is deactivated, so listeners still find it active.
        OnRecover.Invoke();
        entity().SetActive(false);
    }
};

constexpr int kBulletId = 10101;

class SpearTest : public SkillTest::NumbersWorld<BuffWorld> {
  protected:
    void SetUp() override {
        NumbersWorld::SetUp();
        Define(20001, "Burn");
        Define(20003, "Frozen");
        Define(20004, "Electrified");
        Define(30013, "SpearRush");
        // At 10000 ms the buffs outlast the steps of these tests, so one that is missing was
        // consumed or not added, rather than expired.
        for (int id : {20001, 20003, 20004, 30013}) {
            attrs[{id, "duration"}] = 10000;
            attrs[{id, "layer"}] = 1;
        }
        Platform::Entity* scene = world.CreateEntity("SceneVariables");
        vars = &scene->AddComponent<Platform::Graph::SceneVariables>()->variables();
        for (const char* name :
             {"spearNextAtk", "spearFlashNextCdReduce", "spearRecallNextCdReduce"}) {
            vars->Declare(name, Platform::Graph::VariableType::Int, Platform::Value(0));
        }
        MakeSpear();
        enemy = SpawnBuffed({3, 0});
        // The next line reads through `enemy`, so the set-up has to stop here if nothing was
        // spawned.
        ASSERT_NE(enemy, nullptr);
        enemyCollider = enemy->entity().GetComponent<Platform::Collider2D>();
    }

    // A relay child of the spear with a trigger collider.
    Common::Physics2D::TriggerEnter* Relay(const std::string& name) {
        // Each relay gets its own child object, so the spear can tell by the relay that was
        // touched whether to treat it as a tip hit, a side touch or a pick-up.
        Platform::Entity* child = world.CreateEntity(name);
        child->transform().SetParent(&spearObject->transform());
        child->AddComponent<Platform::CircleCollider2D>();
        return child->AddComponent<Common::Physics2D::TriggerEnter>();
    }

    // Can be called again after the old spear is destroyed, which is how a test sets `givenFacade`
    // first. The bullet, mover and relays are made before the `Spear`, because its configure
    // callback takes references to them.
    void MakeSpear() {
        spearObject = world.CreateEntity("Spear");
        bullet = spearObject->AddComponent<SpearBullet>([](SpearBullet& b) { b._id = kBulletId; });
        mover = spearObject->AddComponent<GamePlay::Func::MoveInsertGround>(
            [](GamePlay::Func::MoveInsertGround& m) { m.dropTime = 0.1f; });
        tip = Relay("Tip");
        side = Relay("Side");
        item = Relay("Item");
        spear = spearObject->AddComponent<Spear>([this](Spear& s) {
            s.bullet = Platform::Ref<Quorvel::Skill::IBullet>(bullet);
            s.general = Platform::Ref<Quorvel::SkillGraph::Func::General>(givenFacade);
            s.moveInsertGround = Platform::Ref<GamePlay::Func::MoveInsertGround>(mover);
            s.colItem = Platform::Ref<Platform::Collider2D>(
                item->entity().GetComponent<Platform::Collider2D>());
            s.triggers_Enmey.tris = {Platform::Ref<Common::Physics2D::TriggerEnter>(tip)};
            s.triggers_Bullet.tris = {Platform::Ref<Common::Physics2D::TriggerEnter>(side)};
            s.triggers_ItemTouch.tris = {Platform::Ref<Common::Physics2D::TriggerEnter>(item)};
        });
    }

    // Starts a throw to the right: 0.5 s at 4 units a second, then the 0.1 s drop.
    void Throw(float atk = 10) {
        // `Recover` leaves the object inactive, so a second throw has to wake it before starting
        // the bullet.
        spearObject->SetActive(true);
        // Drops what an earlier throw or test step put there, such as a crit chance, before the
        // known values go in.
        bullet->attr.Clear();
        bullet->attr.caches["startSpeed"] = 4;
        bullet->attr.caches["duration"] = 500;
        bullet->attr.caches["atk"] = atk;
        bullet->attr.caches["critChance"] = 0;
        bullet->attr.caches["critMul"] = 0;
        bullet->direction = {1, 0, 0};
        bullet->Init(nullptr);
    }
    void Land() {
        Throw();
        // Flight and drop take 0.6 s, so on return about 0.1 s of the 3 s wait has already passed.
        // Later steps have to allow for that.
        TickSeconds(0.7f);
        ASSERT_TRUE(spear->isLanded());
    }

    int Stored() const {
        // The lookup gives a null pointer when there is no list for the id, which counts as none
        // stored.
        const std::vector<Platform::Ref<Quorvel::Skill::IBullet>>* stored = env->bullets[kBulletId];
        return stored ? static_cast<int>(stored->size()) : 0;
    }
    bool ItemShown() const { return item->entity().activeSelf(); }
    void Own(std::initializer_list<int> sps) {
        for (int sp : sps) {
            env->spFlags.Set(sp);
        }
    }
    // Calls the relay directly, so a hit happens at once and as often as a test wants, wherever
    // the enemy stands.
    void Hit() { tip->OnTriggerEnter(*enemyCollider); }

    // The facade MakeSpear gives the spear; none when null.
    Quorvel::SkillGraph::Func::General* givenFacade = nullptr;
    Platform::Graph::Variables* vars = nullptr;
    Platform::Entity* spearObject = nullptr;
    SpearBullet* bullet = nullptr;
    GamePlay::Func::MoveInsertGround* mover = nullptr;
    Common::Physics2D::TriggerEnter* tip = nullptr;
    Common::Physics2D::TriggerEnter* side = nullptr;
    Common::Physics2D::TriggerEnter* item = nullptr;
    Spear* spear = nullptr;
    Quorvel::Enemy::Live* enemy = nullptr;
    Platform::Collider2D* enemyCollider = nullptr;
};

TEST_F(SpearTest, ASpearFliesSticksWaitsAndEnds) {
    EXPECT_FALSE(ItemShown());
    Throw();
    EXPECT_FLOAT_EQ(mover->speed, 4);
    TickSeconds(0.3f);
    EXPECT_FALSE(spear->isLanded());
    EXPECT_FALSE(ItemShown());
    TickSeconds(0.4f);
    EXPECT_TRUE(spear->isLanded());
    EXPECT_TRUE(ItemShown());
    // 0.5 s at 4 units a second gives 2 units; the tolerance allows for frame steps.
    EXPECT_NEAR(spearObject->transform().position().x, 2, 0.05f);
    EXPECT_EQ(Stored(), 1);
    // Reaches 3.5 s after the throw. The spear stuck at 0.6 s, so it ends at 3.6 s, between this
    // check and the next one at 3.8 s.
    TickSeconds(2.8f);
    EXPECT_EQ(bullet->recovers, 0);
    TickSeconds(0.3f);
    EXPECT_EQ(bullet->recovers, 1) << "not picked up: ends 3 s after sticking";
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(ItemShown());
}

TEST_F(SpearTest, APickUpEndsTheSpearAndCancelsItsRecovery) {
    Land();
    int64_t pickUps = Quorvel::Skill::SkillStats::ins().spearPickUps;
    item->OnTriggerEnter(*player->AddComponent<Platform::CircleCollider2D>());
    EXPECT_EQ(bullet->recovers, 1);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Quorvel::Skill::SkillStats::ins().spearPickUps, pickUps + 1);
    // Thrown again 2 s later: the first landing's recovery, had it stayed pending, would end
    // this throw 0.3 s after it sticks.
    TickSeconds(2.0f);
    Throw();
    // This reaches 3.9 s after the first throw, past the 3.6 s at which the first landing would
    // have ended the spear.
    TickSeconds(1.2f);
    EXPECT_EQ(bullet->recovers, 1);
    EXPECT_TRUE(spear->isLanded());
    TickSeconds(2.6f);
    EXPECT_EQ(bullet->recovers, 2) << "the second landing's own 3 s";
}

TEST_F(SpearTest, PickUpBonusesApplyOncePerLanding) {
    Own({503, 513, 524, 501});
    Platform::Entity* hero = player;
    auto* heroEvents = hero->AddComponent<Common::Event::EventTarget>();
    auto* heroBuffs =
        hero->AddComponent<Quorvel::Buff::BuffTarget>([&](Quorvel::Buff::BuffTarget& t) {
            t.eventTarget = Platform::Ref<Common::Event::EventTarget>(heroEvents);
        });
    auto* heroCollider = hero->AddComponent<Platform::CircleCollider2D>();
    item->OnTriggerEnter(*heroCollider);
    // The contact during no landing must not end the spear either: `recovers` is still expected to
    // be 1 after the real pick-up below.
    EXPECT_EQ(vars->GetInt("spearFlashNextCdReduce"), 0) << "not landed: no bonus";
    Land();
    item->OnTriggerEnter(*heroCollider);
    item->OnTriggerEnter(*heroCollider);  // a second contact of the same landing
    EXPECT_EQ(vars->GetInt("spearNextAtk"), 10);
    EXPECT_EQ(vars->GetInt("spearFlashNextCdReduce"), 1);
    EXPECT_EQ(vars->GetInt("spearRecallNextCdReduce"), 1);
    EXPECT_TRUE(heroBuffs->HasBuff(30013));
    EXPECT_EQ(bullet->recovers, 1);
    Land();
    item->OnTriggerEnter(*heroCollider);
    // The reductions add up from one landing to the next, while the repeated contact above added
    // nothing.
    EXPECT_EQ(vars->GetInt("spearFlashNextCdReduce"), 2);
    EXPECT_EQ(vars->GetInt("spearRecallNextCdReduce"), 2);
}

TEST_F(SpearTest, TheNextHitBonusIsSpentByOneHit) {
    Throw(20);
    enemy->setHp(1000);
    vars->Set("spearNextAtk", Platform::Value(10));
    Hit();
    // The stored 10 is a percentage: 20 plus 10 percent is 22. The hit also sets the variable back
    // to 0, so the next one deals a plain 20.
    EXPECT_EQ(enemy->hp(), 1000 - 22);
    EXPECT_EQ(vars->GetInt("spearNextAtk"), 0);
    Hit();
    EXPECT_EQ(enemy->hp(), 1000 - 22 - 20);
}

TEST_F(SpearTest, AnEnemyHitShowsItsFloatingNumberWithTheCritFlag) {
    using Common::Utils::SpriteTextNumber;
    Throw(20);
    enemy->setHp(1000);
    Hit();
    // Changed after the throw, so the hit has to read the values when it lands. A full chance
    // makes the crit certain, and 50 turns 20 into 30.
    bullet->attr.caches["critChance"] = 100;
    bullet->attr.caches["critMul"] = 50;
    vars->Set("spearNextAtk", Platform::Value(10));
    Hit();  // 30, then 10 percent more
    // Gives the numbers the few frames they need to appear before their texts are read.
    Tick(5);
    EXPECT_EQ(enemy->hp(), 1000 - 20 - 33);
    EXPECT_EQ(shown.Texts(),
              (std::vector<std::string>{SpriteTextNumber(20), SpriteTextNumber(33) + " crit"}));
}

TEST_F(SpearTest, ASpearGivenNoFacadeUsesOneOnItsOwnObject) {
    EXPECT_EQ(spear->general.get(),
              spearObject->GetComponent<Quorvel::SkillGraph::Func::General>());
    // Rules out both sides of the comparison above being null, which would also count as equal.
    EXPECT_TRUE(spear->general);
}

TEST_F(SpearTest, ASpearUsesTheFacadeItIsGivenAndEndsQuietlyOnceItIsGone) {
    using Quorvel::SkillGraph::Func::General;
    // `SetUp` has already built a spear with no facade, so it is replaced by one built after
    // `givenFacade` is set.
    world.DestroyImmediate(spearObject);
    givenFacade = world.CreateEntity("Facade")->AddComponent<General>();
    MakeSpear();
    EXPECT_EQ(spear->general.get(), givenFacade);
    EXPECT_EQ(spearObject->GetComponent<General>(), nullptr);
    Land();
    EXPECT_EQ(Stored(), 1);
    // The facade goes while the spear is waiting on the ground. The wait must still run out and
    // end the bullet, with no error logged from here on.
    world.DestroyImmediate(&givenFacade->entity());
    log.Clear();
    TickSeconds(3.1f);
    EXPECT_EQ(bullet->recovers, 1);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(SpearTest, ElementalSpecialsAddAndConsumeBuffsOnEveryTouch) {
    Throw();
    enemy->setHp(1000);
    Quorvel::Buff::BuffTarget* target = enemy->buffTarget.get();
    RecordEvents(*enemy);
    Own({516, 517, 518, 520});
    Hit();
    // The enemy had no buffs before this hit, so burn was both added and used up within the one
    // touch.
    EXPECT_FALSE(target->HasBuff(20001)) << "burn added, found and consumed at once";
    EXPECT_TRUE(target->HasBuff(20003));
    EXPECT_TRUE(target->HasBuff(20004));
    // Adds one more special to those already owned, so the next touch removes the frozen buff that
    // the first one left.
    Own({519});
    side->OnTriggerEnter(*enemyCollider);  // a bullet collider: effects, no damage
    EXPECT_FALSE(target->HasBuff(20003));
    EXPECT_THAT(events, testing::Contains("IceBroken"));
    EXPECT_EQ(enemy->hp(), 1000 - 10);
}

}  // namespace
}  // namespace BattleTest
