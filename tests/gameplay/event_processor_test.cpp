#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buff_world.h"

namespace BattleTest {
namespace {

using Quorvel::Enemy::EnemyEventProcessor;
using Quorvel::Enemy::Live;
using ::testing::ElementsAre;

class EventProcessorTest : public BuffWorld {
  protected:
    void SetUp() override {
        BuffWorld::SetUp();
        enemy = SpawnBuffed();
        ASSERT_NE(enemy, nullptr);
    }

    std::shared_ptr<EnemyEventProcessor::PercentDamage> Percent(const std::string& name,
                                                                float percent, float delay) {
        auto entry = std::make_shared<EnemyEventProcessor::PercentDamage>();
        entry->eventName = name;
        entry->percent = percent;
        entry->delay = delay;
        return entry;
    }

    // An inactive template whose copies carry a child named `name`.
    Platform::Entity* Visual(const std::string& name) {
        Platform::Entity* object = world.CreateEntity(name);
        world.CreateEntity(name)->transform().SetParent(&object->transform());
        object->SetActive(false);
        return object;
    }

    Live* enemy = nullptr;
};

TEST_F(EventProcessorTest, EntriesOfOneEventRunFromTheLastRegisteredToTheFirst) {
    auto a = std::make_shared<EnemyEventProcessor::AddEffectOnEvent>();
    auto b = std::make_shared<EnemyEventProcessor::AddEffectOnEvent>();
    a->eventName = b->eventName = "OnDead";
    a->template_ = Platform::Ref<Platform::Entity>(Visual("A"));
    b->template_ = Platform::Ref<Platform::Entity>(Visual("B"));
    processor.e7 = {a, b};
    processor.OnAfterLoad();
    enemy->transform().setPosition(glm::vec3(2, 1, 0));
    enemy->Remove();  // a quiet removal still raises "OnDead"
    std::vector<std::string> made;
    for (Platform::Transform* child : objLayer->transform().children()) {
        for (const char* name : {"A", "B"}) {
            if (child->Find(name)) {
                made.push_back(name);
                EXPECT_EQ(child->localPosition(), glm::vec3(2, 1, 0));
            }
        }
    }
    EXPECT_THAT(made, ElementsAre("B", "A"));
}

TEST_F(EventProcessorTest, PercentDamageUsesTheTypesPercentAndTruncates) {
    struct Case {
        int maxHp;
        float typePercent;
        int expected;
    };
    for (const Case& c : {Case{1000, 5, 50}, Case{55, -1, 5}}) {
        auto entry = Percent("OnHit", 10, 0);
        if (c.typePercent >= 0) {
            entry->map.AddItem(0, c.typePercent);  // monster 1 is a noob (type 0)
            entry->map.OnAfterLoad();
        }
        enemy->Init(1);
        enemy->maxHp = c.maxHp;
        enemy->setHp(10000);
        int result = -1;
        [](auto entry, Live* e, int& out) -> Platform::Task<void> {
            out = co_await entry->ProcessFunc(e);
        }(entry, enemy, result);
        Tick(2);
        EXPECT_EQ(result, c.expected) << c.maxHp;
        EXPECT_EQ(enemy->hp(), 10000 - c.expected);
    }
}

TEST_F(EventProcessorTest, PercentDamageWaitsInRealTimeThroughAPause) {
    processor.e1 = {Percent("OnExecute", 50, 0.2f)};
    processor.OnAfterLoad();
    world.time().setTimeScale(0);
    enemy->eventTarget->Trigger("OnExecute");
    EXPECT_EQ(enemy->hp(), 40);
    Tick(12);
    EXPECT_EQ(enemy->hp(), 20);
    world.time().setTimeScale(1);
}

TEST_F(EventProcessorTest, APendingPercentDamageSparesTheEnemysNextLife) {
    processor.e1 = {Percent("Mark", 50, 0.2f)};
    processor.OnAfterLoad();
    enemy->eventTarget->Trigger("Mark");
    enemy->Recover();
    enemy->Init(1);
    Tick(15);
    EXPECT_EQ(enemy->hp(), 40);
    EXPECT_FALSE(enemy->isDying());
}

TEST_F(EventProcessorTest, AReloadReplacesTheEntriesInsteadOfAddingThemAgain) {
    processor.e1 = {Percent("Mark", 25, 0)};
    processor.OnAfterLoad();
    processor.OnAfterLoad();
    EnemyEventProcessor again;
    again.setName("enemyEvent");
    again.e1 = {Percent("Mark", 25, 0)};
    again.OnAfterLoad();
    ASSERT_NE(EnemyEventProcessor::map["Mark"], nullptr);
    EXPECT_EQ(EnemyEventProcessor::map["Mark"]->size(), 1u);
    enemy->eventTarget->Trigger("Mark");
    Tick(2);
    EXPECT_EQ(enemy->hp(), 30);
}

TEST_F(EventProcessorTest, BuffEventsOfTheHolderReachTheProcessors) {
    Define(20001, "Burn");
    attrs[{20001, "duration"}] = 1000;
    attrs[{20001, "layer"}] = 1;
    processor.e1 = {Percent("AddBuff_Burn", 25, 0)};
    processor.OnAfterLoad();
    enemy->buffTarget->AddBuff(20001);
    Tick(2);
    EXPECT_EQ(enemy->hp(), 30);
}

}  // namespace
}  // namespace BattleTest
