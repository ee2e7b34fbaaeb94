/*
 * Checks lookups of objects by key and by class through two kinds of collector, and the asset
 * lists and global settings built on similar ideas. The asset kind indexes its objects under their
 * exact class, the component kind indexes the entries that won their key and also finds them by
 * base class. Both build their index from objs in OnAfterLoad, so tests fill the list first and
 * then call that hook. Global settings go one step further, through a collector stored under
 * "settings" in the GlobalObjects instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/func/object_collector.h"
#include "common/func/object_collector_asset.h"
#include "common/global_objects/global_objects.h"
#include "common/resource/assets_collector.h"
#include "common/resource/assets_reference_collector.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "reflect/collector_fixture/register.h"
#include "tests/common/collector_fixture/items.h"

namespace {

using CollectorFixture::Coin;
using CollectorFixture::ItemBase;
using CollectorFixture::Note;
using Common::Func::ObjectCollector;
using Common::Func::ObjectCollectorAsset;
using Common::Func::ObjectCollectorObj;

class CollectorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lookups by class rely on registered types, so this comes before the coins are made. The
        // registry belongs to the process and SetUp runs for each test, so registering again has
        // to be harmless.
        Platform::Reflect::Generated::collector_fixture::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        holder = world.CreateEntity("Holder");
        x = Add("X");
        y = Add("Y");
        z = Add("Z");
    }
    Coin* Add(const std::string& name) {
        Coin* coin = holder->AddComponent<Coin>();
        coin->setName(name);
        return coin;
    }
    // The example entries: "a" X, "a" Y, "" Z.
    std::vector<ObjectCollectorObj> Example() const { return {{"a", x}, {"a", y}, {"", z}}; }

    Platform::World world;
    Platform::Entity* holder = nullptr;
    Coin* x = nullptr;
    Coin* y = nullptr;
    Coin* z = nullptr;
};

TEST_F(CollectorsTest, AssetKindIndexesEveryObjectByExactClassAndTheLastEntryOfEachKey) {
    ObjectCollectorAsset collector;
    collector.objs = Example();
    collector.OnAfterLoad();
    // The later entry wins the key, but the earlier coin is still found by class.
    EXPECT_EQ(collector.GetObj("a"), y);
    EXPECT_EQ(collector.GetObj(""), z);
    // Objects of a class are listed from the end of objs, and the lookup of a single one gives the
    // first of that list, here z.
    EXPECT_EQ(collector.GetObjs<Coin>(), (std::vector<Coin*>{z, y, x}));
    EXPECT_EQ(collector.GetObj<Coin>(), z);
}

TEST_F(CollectorsTest, ComponentKindIndexesOnlyKeyedEntriesThatWon) {
    ObjectCollector* collector =
        holder->AddComponent<ObjectCollector>([&](ObjectCollector& c) { c.objs = Example(); });
    collector->OnAfterLoad();
    EXPECT_EQ(collector->GetObj("a"), y);
    EXPECT_EQ(collector->GetObj(""), nullptr);
    // x lost the key "a" to y and z has no key, so of the same three entries just y is indexed.
    EXPECT_EQ(collector->GetObjs<Coin>(), (std::vector<Coin*>{y}));
}

TEST_F(CollectorsTest, OnlyTheComponentKindFindsAComponentByItsAbstractBase) {
    ObjectCollector* components = holder->AddComponent<ObjectCollector>([&](ObjectCollector& c) {
        c.objs = {{"coin", x}};
    });
    components->OnAfterLoad();
    ObjectCollectorAsset assets;
    assets.objs = {{"coin", x}};
    assets.OnAfterLoad();
    // A coin is found through the abstract class it derives from, which the asset kind below does
    // not do.
    EXPECT_EQ(components->GetObj<ItemBase>(), x);
    EXPECT_EQ(components->GetObj<Platform::Component>(), x);
    EXPECT_EQ(components->GetObj<Platform::Object>(), nullptr);  // the root type is left out
    EXPECT_EQ(assets.GetObj<ItemBase>(), nullptr);
    EXPECT_EQ(assets.GetObj<Coin>(), x);
}

TEST_F(CollectorsTest, EntriesWithoutObjectsAreSkippedAndRebuildingTwiceChangesNothing) {
    ObjectCollectorAsset assets;
    assets.objs = {{"gone", nullptr}, {"a", x}, {"", nullptr}, {"a", y}};
    ObjectCollector* components =
        holder->AddComponent<ObjectCollector>([&](ObjectCollector& c) { c.objs = assets.objs; });
    // If a rebuild added to the old index instead of replacing it, the second round would list the
    // coins twice.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        assets.OnAfterLoad();
        components->OnAfterLoad();
        EXPECT_EQ(assets.GetObj("gone"), nullptr);
        EXPECT_EQ(assets.GetObj(""), nullptr);
        EXPECT_EQ(assets.GetObj("a"), y);
        EXPECT_EQ(assets.GetObjs<Coin>(), (std::vector<Coin*>{y, x}));
        EXPECT_EQ(components->GetObj("a"), y);
        EXPECT_EQ(components->GetObjs<ItemBase>(), (std::vector<ItemBase*>{y}));
    }
}

TEST_F(CollectorsTest, TypedLookupsYieldNothingForMissingAndFailForAnotherType) {
    Note note;
    ObjectCollectorAsset collector;
    collector.objs = {{"note", &note}, {"coin", x}};
    collector.OnAfterLoad();
    // The coin is an ItemBase, but this collector goes by exact class, so the list is empty.
    EXPECT_TRUE(collector.GetObjs<ItemBase>().empty());
    // A missing key gives null while a key that holds another type throws, so a caller can tell an
    // absent entry from a wrongly typed one.
    EXPECT_EQ(collector.GetObj<Note>("missing"), nullptr);
    EXPECT_EQ(collector.GetObj<Note>("note"), &note);
    EXPECT_THROW(collector.GetObj<Note>("coin"), Common::Func::CollectorTypeError);
}

TEST_F(CollectorsTest, AddObjIndexesAtOnceAndRefusesAKeyAlreadyIndexed) {
    ObjectCollector* collector = holder->AddComponent<ObjectCollector>();
    // Writes to the index directly and leaves objs, the list that is stored, unchanged; no
    // OnAfterLoad is needed before the lookup.
    collector->AddObj("coin", x);
    EXPECT_TRUE(collector->objs.empty());
    EXPECT_EQ(collector->GetObj<ItemBase>(), x);
    // A repeated key is refused here, whereas in a rebuild from objs the later entry would win.
    EXPECT_THROW(collector->AddObj("coin", y), std::invalid_argument);
}

TEST_F(CollectorsTest, BeforeStoreNamesKeylessEntriesAfterTheirObjects) {
    ObjectCollector* collector = holder->AddComponent<ObjectCollector>([&](ObjectCollector& c) {
        c.objs = {{"", x}, {"kept", y}, {"", nullptr}};
    });
    // An empty key takes the name of its object. A key that is set stays, and an entry without an
    // object has no name to take.
    collector->OnBeforeStore();
    EXPECT_EQ(collector->objs[0].key, "X");
    EXPECT_EQ(collector->objs[1].key, "kept");
    EXPECT_EQ(collector->objs[2].key, "");
}

TEST_F(CollectorsTest, AssetListsAnswerByKey) {
    Common::Resource::AssetsCollector assets;
    assets.assets.AddItem("coin", x);
    // These assets sit in a list with a separate index, so the added item is found after this
    // rebuild.
    assets.assets.OnAfterLoad();
    EXPECT_EQ(assets.GetAsset("coin"), x);
    EXPECT_EQ(assets.GetAsset("none"), nullptr);

    Common::Resource::AssetsReferenceCollector references;
    auto hero = std::make_shared<Platform::AssetReference>("hero-guid");
    references.assets.AddItem("hero", hero);
    references.assets.AddItem("hero", hero);
    references.assets.OnAfterLoad();
    EXPECT_EQ(references.GetAsset("hero"), hero);
    EXPECT_EQ(references.GetAsset("none"), nullptr);
    // Both entries remain in the list although they share one key.
    EXPECT_EQ(references.GetAll().size(), 2u);
}

TEST_F(CollectorsTest, SettingsLookupsGoThroughTheSettingsCollectorOfTheInstance) {
    // Has to run before this test creates its GlobalObjects, because it checks the failure when
    // there is no instance.
    EXPECT_THROW(GamePlay::Func::GlobalObjects::Setting<Note>("config"), std::logic_error)
        << "no GlobalObjects yet, or one from an earlier test that is destroyed";
    Note config;
    ObjectCollectorAsset settings;
    settings.objs = {{"config", &config}, {"coin", x}};
    // Two indexes are needed for the lookups below: this one, from "config" to the object, and the
    // one in cols, from "settings" to this collector.
    settings.OnAfterLoad();
    auto* global = world.CreateEntity("Global")->AddComponent<GamePlay::Func::GlobalObjects>(
        [&](GamePlay::Func::GlobalObjects& g) { g.cols.AddItem("settings", &settings); });
    global->cols.OnAfterLoad();
    EXPECT_EQ(GamePlay::Func::GlobalObjects::ins(), global);
    EXPECT_EQ((*global)["settings"], &settings);
    EXPECT_EQ((*global)["assets"], nullptr);
    EXPECT_EQ(GamePlay::Func::GlobalObjects::Setting<Note>("config"), &config);
    // Without a key the object is found by its class.
    EXPECT_EQ(GamePlay::Func::GlobalObjects::Setting<Note>(), &config);
    // The key exists but holds a Coin, so the collector's type error reaches the caller.
    EXPECT_THROW(GamePlay::Func::GlobalObjects::Setting<Note>("coin"),
                 Common::Func::CollectorTypeError);
}

}  // namespace
