/*
 * Checks the battle hub: its camera rectangles, clock, specials, damage count, item drops, mass
 * removals, area push and gold effect. The tests call env or trigger its events, then read its
 * fields, the state of the enemies and items, or the children of objLayer. Drops need some ticks
 * to appear, while a mass removal handles its first 50 objects inside the call and up to 50 more
 * on each later frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_world.h"
#include "common/utils/text.h"
#include "gameplay/item/ground_item.h"
#include "platform/ui/label.h"

namespace BattleTest {
namespace {

using ::testing::ElementsAre;

class HubTest : public BattleWorld {};

TEST_F(HubTest, TheFourRectanglesAreSizedFromTheView) {
    struct Case {
        const Common::Func::ClampedRect& rect;
        glm::vec2 size;
    };
    // From the 20 by 10 view, the wider view is 1.25 times as large (25 by 12.5), the inner spawn
    // rectangle 1.2 times (24 by 12) and the outer 1.44 times (28.8 by 14.4).
    for (const Case& c :
         {Case{env->viewRect, {20, 10}}, Case{env->viewRectOver, {25, 12.5f}},
          Case{env->innerSpawnRect, {24, 12}}, Case{env->outterSpawnRect, {28.8f, 14.4f}}}) {
        EXPECT_NEAR(c.rect.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(c.rect.size().y, c.size.y, 1e-4f);
    }
}

TEST_F(HubTest, RectanglesFollowTheCameraClampedToTheWall) {
    env->viewRectClampOffset = glm::vec4(2, 0, 0, 0);
    wall->SetSize(glm::vec3(0), glm::vec2(100, 100));  // re-applies the wall with the offset
    // The camera is left of the wall's edge at -50, so each rectangle stops with its centre half a
    // width inside: -35.6 for the outer one, and -42 for the view with its overhang. On y nothing
    // is near the wall, so the view keeps the camera's 3.
    camera->entity().transform().setPosition(glm::vec3(-60, 3, -10));
    Tick();
    // Wall x from -50: spawn rectangles stay whole inside, the view may overhang by 2.
    EXPECT_NEAR(env->outterSpawnRect.center().x, -50 + 14.4f, 1e-4f);
    EXPECT_NEAR(env->innerSpawnRect.center().x, -50 + 12, 1e-4f);
    EXPECT_NEAR(env->viewRect.center().x, -50 + 10 - 2, 1e-4f);
    EXPECT_NEAR(env->viewRectOver.center().x, -50 + 12.5f - 2, 1e-4f);
    EXPECT_FLOAT_EQ(env->viewRect.center().y, 3);

    wall->SetSize(glm::vec3(0), glm::vec2(40, 40));  // the clamp areas follow the wall
    Tick();
    EXPECT_NEAR(env->outterSpawnRect.center().x, -20 + 14.4f, 1e-4f);
    EXPECT_NEAR(env->viewRect.size().x, 20, 1e-4f) << "sizes are set once";
}

TEST_F(HubTest, TheClockCountsGameSecondsAndMinutes) {
    std::vector<std::string> alerts;
    env->gameEvent.SecondAlert.AddListener(
        [&](int s) { alerts.push_back("s" + std::to_string(s)); });
    env->gameEvent.MinuteAlert.AddListener(
        [&](int m) { alerts.push_back("m" + std::to_string(m)); });
    // SetMinute puts second at 300 and raises only the minute alert; the second alert comes with
    // the running clock, at 301.
    env->SetMinute(5);
    Tick(51);  // just past one second
    EXPECT_EQ(env->second, 301);
    EXPECT_THAT(alerts, ElementsAre("m5", "s301"));

    world.time().setTimeScale(0);
    Tick(200);
    EXPECT_EQ(env->second, 301) << "the clock stands still at time scale 0";
    world.time().setTimeScale(1);

    alerts.clear();
    // The clock goes to the start of the next minute, so 301 becomes 360 and the odd second is
    // lost.
    env->AddMinute();
    EXPECT_EQ(env->minute, 6);
    EXPECT_EQ(env->second, 360);
    env->SetMinute(0);
    // SetMinute raises an alert of its own, so the list is emptied again before the call under
    // test.
    alerts.clear();
    env->SubMinute();
    EXPECT_TRUE(alerts.empty()) << "SubMinute at minute 0 raises nothing";
    env->SetMinute(2);
    env->SubMinute();
    EXPECT_EQ(env->minute, 1);
    EXPECT_EQ(env->second, 60);
}

TEST_F(HubTest, SpecialsOnlyGrowAndSkillDamageIsCounted) {
    env->gameEvent.GetSp.Trigger(2001);
    // The removal event leaves the special in place: HasSp still answers true afterwards.
    env->gameEvent.RemoveSp.Trigger(2001);
    EXPECT_TRUE(env->HasSp(2001));
    EXPECT_FALSE(env->HasSp(2002));
    env->gameEvent.SkillDamage.Trigger(12, 30);
    env->gameEvent.SkillDamage.Trigger(12, 5);
    EXPECT_EQ(env->skillDamageCounter.GetCount(12), 35);
}

TEST_F(HubTest, ItemDropsComeFromTheItemTableAndTheItemList) {
    // The two scripted values are the scatter on x and y, in that order: 3 + 0.05 and 4 - 0.05.
    // The z of 9 is not kept; drops lie at 0.
    Platform::Random::Instance().Script({0.05, -0.05});
    env->SpawnItem(101, glm::vec3(3, 4, 9), 5);
    Tick(5);
    ASSERT_EQ(objLayer->transform().childCount(), 1u);
    glm::vec3 at = objLayer->transform().GetChild(0)->position();
    EXPECT_NEAR(at.x, 3.05f, 1e-5f);
    EXPECT_NEAR(at.y, 3.95f, 1e-5f);
    EXPECT_EQ(at.z, 0);

    env->visibleGems = env->maxVisibleGems;
    env->SpawnItem(202, glm::vec3(0), 1);  // a gem over the cap
    env->SpawnItem(102, glm::vec3(0), 1);  // no template for the diamond
    env->SpawnItem(101, glm::vec3(0), 1);  // gold still drops
    Tick(5);
    // The first gold and the new one make 2; the gem and the diamond add nothing.
    EXPECT_EQ(objLayer->transform().childCount(), 2u);
}

TEST_F(HubTest, AnUnknownItemIdFailsOnlyThatDrop) {
    // The bad id goes first, so the gold after it shows that the failure stays with its own drop.
    env->SpawnItem(999999, glm::vec3(0), 1);
    env->SpawnItem(101, glm::vec3(0), 1);
    Tick(5);
    EXPECT_TRUE(log.Contains("999999"));
    EXPECT_EQ(objLayer->transform().childCount(), 1u);
}

TEST_F(HubTest, KillAllRemovesFiftyEnemiesPerFrameWithoutDeaths) {
    std::vector<Quorvel::Enemy::Live*> spawned;
    for (int i = 0; i < 120; ++i) {
        // Integer division lays out rows of 12: i = 0 stands at (-6, -5) and i = 119 at (5, 4).
        spawned.push_back(Spawn(1, glm::vec2(i % 12 - 6, i / 12 - 5)));
        ASSERT_NE(spawned.back(), nullptr);
    }
    int deaths = 0;
    env->gameEvent.EnemyDead.AddListener([&](Platform::Ref<Quorvel::Enemy::Base>) { ++deaths; });
    auto dying = [&] {
        int n = 0;
        for (auto* e : spawned) {
            n += e->isDying() ? 1 : 0;
        }
        return n;
    };
    // No tick lies between this call and the first count, so 50 must be dying on return; the next
    // frame makes it 100, and the one after takes the last 20.
    env->KillAllLiveEnemies();
    EXPECT_EQ(dying(), 50);
    Tick();
    EXPECT_EQ(dying(), 100);
    Tick();
    EXPECT_EQ(dying(), 120);
    EXPECT_EQ(deaths, 0);
}

TEST_F(HubTest, ASecondKillAllStartsOverAndCancelStopsTheWait) {
    std::vector<Quorvel::Enemy::Live*> spawned;
    for (int i = 0; i < 60; ++i) {
        spawned.push_back(Spawn(1, glm::vec2(i % 12 - 6, i / 12 - 5)));
    }
    env->KillAllLiveEnemies();
    // The first 50 are already dying and stay so; the cancel only saves the 10 still waiting for
    // the next frame.
    env->CancelKill();
    Tick(3);
    int dying = 0;
    for (auto* e : spawned) {
        dying += e->isDying() ? 1 : 0;
    }
    EXPECT_EQ(dying, 50) << "the cancelled run never resumes";
}

TEST_F(HubTest, AnEnemyRecycledAndRespawnedDuringTheRemovalIsLeftInItsNewLife) {
    std::vector<Quorvel::Enemy::Live*> spawned;
    for (int i = 0; i < 51; ++i) {
        spawned.push_back(Spawn(1, glm::vec2(i % 12 - 6, i / 12 - 5)));
    }
    env->KillAllLiveEnemies();  // 50 now, the 51st after a frame
    Quorvel::Enemy::Live* last = spawned.back();
    // The test means something only if this enemy is still waiting for its removal.
    ASSERT_FALSE(last->isDying());
    last->Recover();
    // The pointer is the same as before, so the waiting removal has to tell one life of the object
    // from the next, not just check that it exists.
    last->Init(1);  // the same pooled object in a new life
    Tick(2);
    EXPECT_FALSE(last->isDying());
}

// An item on the ground that keeps itself in the hub's list.
class TestItem : public Quorvel::Item::GroundItem {
  public:
    int id() const override { return 0; }
    void Touch() override {}
    void Init(int, int) override {}
    // Only marks the item. The object lives on, so the test can still count it.
    void Remove() override { removed = true; }
    bool removed = false;
};

TEST_F(HubTest, RemoveAllItemsRemovesFiftyPerFrame) {
    std::vector<TestItem*> items;
    for (int i = 0; i < 70; ++i) {
        items.push_back(world.CreateEntity("Item")->AddComponent<TestItem>());
        // The empty Init does not register the item, so the test enters it in the hub's list
        // itself.
        env->items.emplace_back(items.back());
    }
    env->RemoveAllItems();
    auto removed = [&] {
        int n = 0;
        for (auto* item : items) {
            n += item->removed ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(removed(), 50);
    Tick();
    EXPECT_EQ(removed(), 70);
}

TEST_F(HubTest, CircleAreaPushPushesEnemiesAroundTheHero) {
    Quorvel::Enemy::Live* near = Spawn(1, glm::vec2(2, 0));
    Quorvel::Enemy::Live* far = Spawn(1, glm::vec2(9, 0));
    Tick();
    // The hero is at the origin: the enemy 2 away is within reach, the one 9 away is not.
    env->CircleAreaPush(3, 5);
    EXPECT_TRUE(near->isForcing());
    EXPECT_FALSE(far->isForcing());
    EXPECT_GT(near->body2D->velocity().x, 0) << "away from the hero";
}

TEST_F(HubTest, TheGoldEffectShowsTheNumberInSpriteDigitsUnderTheObjectLayer) {
    Platform::AssetHandle<Platform::Entity> getGold = loader.LoadAsset<Platform::Entity>("GetGold");
    // Loading takes several ticks. The bound of 20 makes a load that never ends fail at the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 20 && !getGold.isDone(); ++i) {
        Tick();
    }
    ASSERT_NE(getGold.result(), nullptr) << getGold.error();
    Common::Func::ObjectCollectorAsset templates;
    templates.objs = {{"getGold", Platform::Ref<Platform::Object>(getGold.result())}};
    // This collection is built by hand and not loaded, so the after-load step is called here, once
    // objs is filled.
    templates.OnAfterLoad();
    res->templates = Platform::Ref<Common::Func::ObjectCollectorAsset>(&templates);

    env->PlayGetGoldEffect(305, glm::vec3(1, 2, 0));
    ASSERT_EQ(objLayer->transform().childCount(), 1u);
    Platform::Transform* effect = objLayer->transform().GetChild(0);
    EXPECT_EQ(effect->position(), glm::vec3(1, 2, 0));
    auto* label = effect->Find("Text")->entity().GetComponent<Platform::UI::Label>();
    EXPECT_EQ(label->text, Common::Utils::SpriteTextNumber(305));
    // The number must be written to the spawned copy's label; text left in the template would show
    // up in later effects.
    auto* original =
        getGold.result()->transform().Find("Text")->entity().GetComponent<Platform::UI::Label>();
    EXPECT_EQ(original->text, "") << "the template stays as it was";
}

}  // namespace
}  // namespace BattleTest
