/*
 * Registers entries that react to named enemy events and checks what each kind does: deal percent
 * damage, add effects, emit bullets or report a special effect. Entries go into the processor's
 * lists e1 to e8, and OnAfterLoad then files them in the static EnemyEventProcessor::map under
 * their event names, so a list that is changed later needs another OnAfterLoad. An event raised on
 * an enemy finds its entries through that map. Because the map is static it outlives a single
 * processor, and loading one with the same name has to replace the old entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buff_world.h"
#include "drop_world.h"
#include "gameplay/skill/emit_ex.h"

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

    // Builds an unregistered entry: percent is taken from the enemy's maximum hit points and delay
    // is in seconds. The caller puts it in a list and calls OnAfterLoad, or runs ProcessFunc
    // directly.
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
        // The test looks for this child inside the copies, so it can recognise a copy whatever the
        // copy itself is called.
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
    // Registered as A, B; the effects appear as B, A, so the list is walked from its end.
    processor.e7 = {a, b};
    processor.OnAfterLoad();
    enemy->transform().setPosition(glm::vec3(2, 1, 0));
    enemy->Remove();  // a quiet removal still raises "OnDead"
    std::vector<std::string> made;
    // The order of the children in the layer shows the order in which the effects were made.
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
    // With maxHp 1000 the type's 5 percent replaces the entry's own 10 and gives 50. The -1 leaves
    // the map empty, so the entry's 10 percent applies: 5.5 of 55, truncated to 5.
    for (const Case& c : {Case{1000, 5, 50}, Case{55, -1, 5}}) {
        auto entry = Percent("OnHit", 10, 0);
        if (c.typePercent >= 0) {
            entry->map.AddItem(0, c.typePercent);  // monster 1 is a noob (type 0)
            entry->map.OnAfterLoad();
        }
        enemy->Init(1);
        enemy->maxHp = c.maxHp;
        // Far from maxHp on purpose: the expected amounts only fit a percentage of the maximum,
        // not of the current hit points.
        enemy->setHp(10000);
        int result = -1;
        // The coroutine lambda captures nothing and takes its inputs as parameters, which are
        // copied into the coroutine frame. Captures would live in the temporary lambda and be gone
        // when the coroutine resumes. result is passed by reference and stays alive through the
        // ticks below.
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
    // 12 ticks are 0.24 s of real time, past the 0.2 s delay although the time scale is 0; half of
    // 40 leaves 20.
    Tick(12);
    EXPECT_EQ(enemy->hp(), 20);
    world.time().setTimeScale(1);
}

TEST_F(EventProcessorTest, APendingPercentDamageSparesTheEnemysNextLife) {
    processor.e1 = {Percent("Mark", 50, 0.2f)};
    processor.OnAfterLoad();
    enemy->eventTarget->Trigger("Mark");
    enemy->Recover();
    // Starts the next life on the same object while the damage is still waiting, so a check for a
    // living enemy would not be enough to stop it. If the pending half landed, 20 would be left
    // instead of 40.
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
    // The name identifies the asset, so this separate object takes over the entries of the
    // fixture's processor instead of adding its own beside them.
    again.setName("enemyEvent");
    again.e1 = {Percent("Mark", 25, 0)};
    again.OnAfterLoad();
    ASSERT_NE(EnemyEventProcessor::map["Mark"], nullptr);
    EXPECT_EQ(EnemyEventProcessor::map["Mark"]->size(), 1u);
    enemy->eventTarget->Trigger("Mark");
    Tick(2);
    // A quarter of 40 is taken once; with one entry left over from an earlier load it would be 20.
    EXPECT_EQ(enemy->hp(), 30);
}

TEST_F(EventProcessorTest, BuffEventsOfTheHolderReachTheProcessors) {
    Define(20001, "Burn");
    attrs[{20001, "duration"}] = 1000;
    attrs[{20001, "layer"}] = 1;
    // The holder raises an event named "AddBuff_" plus the buff's name, so the entry matches the
    // name given to Define, not the id 20001.
    processor.e1 = {Percent("AddBuff_Burn", 25, 0)};
    processor.OnAfterLoad();
    enemy->buffTarget->AddBuff(20001);
    Tick(2);
    EXPECT_EQ(enemy->hp(), 30);
}

// The entries that fire bullets at an enemy: a ticked battle with the armed gun.
class EmittingProcessorTest : public DropWorld {
  protected:
    static constexpr int kSp = 301;
    static constexpr int kBurn = 20001;

    void SetUp() override {
        DropWorld::SetUp();
        Define(kBurn, "Burn");
        enemy = SpawnHolder(glm::vec2(2, 1));
        ASSERT_NE(enemy, nullptr);
    }

    // An entry of kind T listening to "OnDead", emitting one bullet of the gun.
    template <class T>
    std::shared_ptr<T> OnDeadEntry() {
        // T needs the eventName and emitter members that the emitting kinds share; conditions such
        // as spType or chance are left to the caller.
        auto entry = std::make_shared<T>();
        entry->eventName = "OnDead";
        entry->emitter = Drop();
        return entry;
    }

    std::shared_ptr<Quorvel::Skill::EmitEx> Drop() {
        auto emit = std::make_shared<Quorvel::Skill::EmitEx>();
        emit->emitType = Quorvel::Skill::EmitEx::EmitType::Drop;
        emit->emitterId = kEjector;
        return emit;
    }

    // Kills the enemy and counts the bullets made where it stood.
    size_t BulletsAtDeath() {
        // 1000 is enough to kill, and the ticks give the bullets time to appear before they are
        // counted.
        enemy->GetDamage(1000);
        Tick(5);
        std::vector<glm::vec2> places = BulletPlaces();
        for (const glm::vec2& place : places) {
            EXPECT_EQ(place, glm::vec2(2, 1));
        }
        return places.size();
    }

    Live* enemy = nullptr;
};

TEST_F(EmittingProcessorTest, EachKindEmitsOnlyWhenItsConditionsHold) {
    struct Case {
        const char* kind;
        bool ownsSp;
        bool holdsBurn;
        float chance;
        size_t bullets;
    };
    // For OnDeadEmit and OnBuffDeadEmit, each condition fails alone in some row while the others
    // hold, so a skipped check shows up as an extra bullet. Chances of 100 and 0 make the result
    // independent of the random roll.
    const Case cases[] = {
        {"DropBullet", false, false, 100, 1},       {"DropBulletCheckSp", false, false, 100, 0},
        {"DropBulletCheckSp", true, false, 100, 1}, {"OnDeadEmit", true, false, 100, 1},
        {"OnDeadEmit", true, false, 0, 0},          {"OnDeadEmit", false, false, 100, 0},
        {"OnBuffDeadEmit", true, true, 100, 1},     {"OnBuffDeadEmit", true, false, 100, 0},
        {"OnBuffDeadEmit", false, true, 100, 0},    {"OnBuffDeadEmit", true, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::string kind = c.kind;
        // Empties every list, since an entry from the previous case would fire too. That clears
        // the name as well, and it must be set again before OnAfterLoad, or the earlier entries in
        // the static map would not be replaced.
        processor = {};
        processor.setName("enemyEvent");
        if (kind == "DropBullet") {
            processor.e3 = {OnDeadEntry<EnemyEventProcessor::DropBullet>()};
        } else if (kind == "DropBulletCheckSp") {
            auto entry = OnDeadEntry<EnemyEventProcessor::DropBulletCheckSp>();
            entry->spType = kSp;
            processor.e4 = {entry};
        } else if (kind == "OnDeadEmit") {
            auto entry = OnDeadEntry<EnemyEventProcessor::OnDeadEmit>();
            entry->spType = kSp;
            entry->chance.val = c.chance;
            processor.e5 = {entry};
        } else {
            auto entry = OnDeadEntry<EnemyEventProcessor::OnBuffDeadEmit>();
            entry->spType = kSp;
            entry->buffName = "Burn";
            entry->chance.val = c.chance;
            processor.e2 = {entry};
        }
        processor.OnAfterLoad();
        env->spFlags.Clear();
        if (c.ownsSp) {
            env->spFlags.Set(kSp);
        }
        // Revives the enemy that the previous case killed. It has to come before AddBuff, because
        // the buff belongs to the life that starts here.
        enemy->Init(1);
        if (c.holdsBurn) {
            enemy->buffTarget->AddBuff(kBurn);
        }
        EXPECT_EQ(BulletsAtDeath(), c.bullets)
            << kind << " sp " << c.ownsSp << " burn " << c.holdsBurn << " chance " << c.chance;
        // The world is shared by all cases, so bullets left active would be counted again in the
        // next one.
        for (Quorvel::Skill::Bullet* bullet : ActiveBullets()) {
            bullet->entity().SetActive(false);
        }
    }
}

// The owned special is tested before the chance. Rolling first would give the same bullets but use
// up a random number, which shifts every later draw in a scripted or seeded run.
TEST_F(EmittingProcessorTest, ADeathEmitWithoutItsSpecialNeverRollsItsChance) {
    auto entry = OnDeadEntry<EnemyEventProcessor::OnDeadEmit>();
    entry->spType = kSp;
    entry->chance.val = 50;
    processor.e5 = {entry};
    processor.OnAfterLoad();
    uint64_t draws = Platform::Random::Instance().drawCount();
    entry->Process(enemy);
    EXPECT_EQ(Platform::Random::Instance().drawCount(), draws);
    env->spFlags.Set(kSp);
    Platform::Random::Instance().Script({10});  // 10 < 50: the roll passes
    entry->Process(enemy);
    EXPECT_EQ(Platform::Random::Instance().drawCount(), draws + 1);
    Tick(5);
    EXPECT_EQ(BulletPlaces().size(), 1u);
}

TEST_F(EmittingProcessorTest, AnEntryWithoutAnEmitterOrWithAnUnknownOneFiresNothing) {
    // One entry has a null emitter, the other names an emitter id that matches no gun; both must
    // be passed over without stopping the event.
    auto none = std::make_shared<EnemyEventProcessor::DropBullet>();
    auto unknown = std::make_shared<EnemyEventProcessor::DropBullet>();
    none->eventName = unknown->eventName = "OnHit";
    unknown->emitter = Drop();
    unknown->emitter->emitterId = 4242;
    processor.e3 = {none, unknown};
    processor.OnAfterLoad();
    enemy->eventTarget->Trigger("OnHit");
    Tick(5);
    EXPECT_TRUE(BulletPlaces().empty());
}

TEST_F(EmittingProcessorTest, ASpecialEffectCountsOnlyWithItsSpecialAndTheBuffHeld) {
    std::vector<int> reported;
    tool->AddSpecialEffect = [&](int type) { reported.push_back(type); };
    auto entry = std::make_shared<EnemyEventProcessor::OnBuffDeadSpEffect>();
    entry->eventName = "Mark";
    entry->spType = kSp;
    entry->buffName = "Burn";
    entry->countEffect.countKey = "marks";
    // A report comes once per two counted marks, so the three marks at the end give one report and
    // leave the third mark waiting for a partner.
    entry->countEffect.recount = 2;
    processor.e8 = {entry};
    processor.OnAfterLoad();
    auto mark = [&](int times) {
        for (int i = 0; i < times; ++i) {
            enemy->eventTarget->Trigger("Mark");
        }
    };
    enemy->buffTarget->AddBuff(kBurn);
    mark(4);
    EXPECT_TRUE(reported.empty()) << "the special is not owned";
    env->spFlags.Set(kSp);
    enemy->buffTarget->EndBuff("Burn");
    mark(4);
    EXPECT_TRUE(reported.empty()) << "the buff is not held";
    enemy->buffTarget->AddBuff(kBurn);
    mark(3);
    EXPECT_EQ(reported, std::vector<int>{kSp}) << "every second mark reports once";
    // The counter gets its type from the entry's spType; the test never sets it directly.
    EXPECT_EQ(entry->countEffect.type, kSp);
}

// The asset loaded through the loader from a document, as the battle's settings lookup loads
// it.
class EventProcessorDocumentTest : public EventProcessorTest {
  protected:
    // The asset is asked for as "enemyEvent" but stored in enemy_event.json, which lets the test
    // tell which of the two becomes its name. The event name is used nowhere else here, so the
    // count in the static map comes from this document alone.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        content.Write("settings/enemy_event.json",
                      R"({"type": "Quorvel::Enemy::EnemyEventProcessor",
            "fields": {"e3": [
                {"$type": "Quorvel::Enemy::EnemyEventProcessor::DropBullet",
                 "eventName": "ReloadProbe"}]}})");
        entries.push_back({"enemyEvent", "settings", "settings/enemy_event.json"});
    }

    Platform::AssetHandle<EnemyEventProcessor> Load() {
        Platform::AssetHandle<EnemyEventProcessor> handle =
            loader.LoadAsset<EnemyEventProcessor>("enemyEvent");
        // Loading finishes over later frames, so the loop ticks until a result appears and gives
        // up after 10. The handle may still be empty then, and callers check it first.
        for (int i = 0; i < 10 && !handle.result(); ++i) {
            Tick();
        }
        return handle;
    }

    static size_t Registered(const std::string& eventName) {
        const auto* list = EnemyEventProcessor::map[eventName];
        // An event that nothing registered for yields a null list, which counts as zero.
        return list ? list->size() : 0;
    }
};

// A reloaded asset (released, then loaded again, as a scene change does) replaces what it
// registered instead of registering its entries a second time.
TEST_F(EventProcessorDocumentTest, ALoadedAssetIsNamedByItsFileAndAReloadReplacesItsEntries) {
    Platform::AssetHandle<EnemyEventProcessor> first = Load();
    ASSERT_NE(first.result(), nullptr);
    EXPECT_EQ(first.result()->name(), "enemy_event");
    EXPECT_EQ(Registered("ReloadProbe"), 1u);
    // Released before the second load, so that the asset is loaded anew and registers once more; a
    // count of 2 below would mean that every scene change doubles the effects.
    first.Release();
    Platform::AssetHandle<EnemyEventProcessor> second = Load();
    ASSERT_NE(second.result(), nullptr);
    EXPECT_EQ(Registered("ReloadProbe"), 1u);
    second.Release();
}

}  // namespace
}  // namespace BattleTest
