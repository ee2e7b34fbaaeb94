/*
 * Tests the registry that holds the asset lists and configuration tables and looks up sounds,
 * icons and templates for the game. Adding a Res component makes it the current instance and loads
 * the shared tables anew, and each registry keeps the tables it loaded. The tests pin what lookups
 * answer for unknown keys and what survives when a second load fails.
 */
#include <gtest/gtest.h>

#include "battle_world.h"
#include "gameplay/hub/bullet_amount.h"

namespace BattleTest {
namespace {

class ResTest : public BattleWorld {};

TEST_F(ResTest, TheRegistryTakesItsListsAndTables) {
    EXPECT_EQ(Quorvel::Res::ins(), res);
    EXPECT_EQ(res->enemies.get(), &enemyList);
    EXPECT_EQ(res->items.get(), &itemList);
    EXPECT_EQ(res->iconItems.get(), nullptr) << "a list the assets lack stays empty";
    ASSERT_NE(res->cfg_item, nullptr);
    EXPECT_EQ(env->res.get(), res);
}

TEST_F(ResTest, PlaySoundWithAnUnknownKeyLogsTheKey) {
    Quorvel::Res::PlaySound("boom");
    EXPECT_TRUE(log.Contains("PlaySound Key Error:boom"));
}

// The two lookups fail differently: a missing name gives a finished task holding null, which
// callers must check, while an unknown id throws.
TEST_F(ResTest, IconsByMissingNameCompleteWithNothingAndUnknownIdsFail) {
    auto sprite = res->GetSkillIconSprite("nothing");
    ASSERT_TRUE(sprite.IsCompleted());
    EXPECT_EQ(sprite.result().get(), nullptr);
    EXPECT_ANY_THROW(res->GetItemIconSprite(987654));
}

TEST_F(ResTest, TemplatesByNameWithoutTemplatesAreNothing) {
    EXPECT_EQ(res->GetTemplate("getGold"), nullptr);
}

// The new registry becomes the current instance even though its load fails. The shared tables may
// be replaced only after a complete load, so the old pointer must still be there.
TEST_F(ResTest, AFailedReloadLeavesThePreviousTablesWhole) {
    std::shared_ptr<const cfg::Tables> before = GamePlay::Setting::Config::tables;
    auto broken = std::make_unique<Platform::TextAsset>("cfg_item", "[ not json");
    config.jsonAssets.emplace_back(broken.get());
    Quorvel::Res* second = world.CreateEntity("Res2")->AddComponent<Quorvel::Res>();
    EXPECT_EQ(Quorvel::Res::ins(), second);
    EXPECT_EQ(second->cfg_item, nullptr);
    EXPECT_EQ(second->enemies.get(), nullptr) << "no collection taken after the failure";
    EXPECT_EQ(GamePlay::Setting::Config::tables, before);
    EXPECT_NE(res->cfg_item, nullptr) << "the first registry keeps its tables";
    EXPECT_NO_THROW(res->cfg_item->Get(101));
}

TEST_F(ResTest, ASecondRegistryReloadsTheTables) {
    // Holding the old tables keeps them alive, so the new ones cannot land at the same address and
    // make the comparison fail by chance.
    std::shared_ptr<const cfg::Tables> before = GamePlay::Setting::Config::tables;
    world.CreateEntity("Res2")->AddComponent<Quorvel::Res>();
    EXPECT_NE(GamePlay::Setting::Config::tables, before);
}

// Key 7 has an entry and returns 30; key 8 has none and returns -1, meaning no limit. Asking for 8
// must not add it to the keys.
TEST_F(ResTest, BulletPoolSizesDefaultToNoLimit) {
    GamePlay::Setting::BulletAmount amounts;
    amounts.map.AddItem(7, 30);
    amounts.map.OnAfterLoad();
    settings.objs.push_back({"bulletAmount", Platform::Ref<Platform::Object>(&amounts)});
    settings.OnAfterLoad();
    ASSERT_EQ(GamePlay::Setting::BulletAmount::ins(), &amounts);
    EXPECT_EQ(amounts.Get(7), 30);
    EXPECT_EQ(amounts[8], -1);
    EXPECT_EQ(amounts.GetAllKeys(), std::vector<int>{7});
}

}  // namespace
}  // namespace BattleTest
