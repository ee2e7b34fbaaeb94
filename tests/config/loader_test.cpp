// GamePlay::Setting::Config and cfg::Tables: which assets are parsed, what a failed load
// leaves in force, the errors that name what is at fault, and the table lookups.

#include <gtest/gtest.h>

#include <string>

#include "config/cfg/tables.h"
#include "config/loader/config.h"
#include "config/runtime/errors.h"
#include "config/runtime/json_document.h"
#include "table_set.h"

namespace {

using cfg::testing::Array;
using cfg::testing::BuffRow;
using cfg::testing::EjectorRow;
using cfg::testing::ItemRow;
using cfg::testing::TableSet;
using GamePlay::Setting::Config;

// Config::tables is static, so it outlives each test; clearing it before and after keeps a
// registry from one test out of the next. config_ is an ordinary member and starts fresh with
// every test, because gtest builds a new fixture object for each one.
class ConfigLoad : public ::testing::Test {
  protected:
    void SetUp() override { Config::tables = nullptr; }
    void TearDown() override { Config::tables = nullptr; }

    // Runs Init on `set`'s assets and returns the failure's message ("" when it loads).
    template <class Expected = cfg::ConfigException>
    std::string InitFails(TableSet& set) {
        // Replaces whatever the test had put in jsonAssets. Only Expected and types derived from
        // it are caught; any other exception leaves the helper and fails the test. Naming a
        // narrower type such as cfg::DuplicateKeyException therefore checks the type of the
        // failure as well as its text.
        config_.jsonAssets = set.Assets();
        try {
            config_.Init();
        } catch (const Expected& error) {
            return error.what();
        }
        return "";
    }

    Config config_;
};

// With no registry installed, an accessor throws instead of handing back an empty pointer the
// caller might dereference. cfg_item is checked with its message and cfg_role with the exception
// type only.
TEST_F(ConfigLoad, NothingBeforeTheFirstLoad) {
    try {
        Config::cfg_item();
        FAIL();
    } catch (const cfg::ConfigException& error) {
        EXPECT_NE(std::string(error.what()).find("no configuration tables are loaded"),
                  std::string::npos);
    }
    EXPECT_THROW(Config::cfg_role(), cfg::ConfigException);
}

TEST_F(ConfigLoad, InstallsAWholeRegistry) {
    TableSet set;
    // Only cfg_item gets rows here; the other tables load from what TableSet supplies by default.
    // The counts below show that the registry and cfgs each end up with 35 entries.
    set.Set("cfg_item", Array({ItemRow(101), ItemRow(102)}));
    config_.jsonAssets = set.Assets();
    config_.Init();
    ASSERT_NE(Config::tables, nullptr);
    EXPECT_EQ(Config::tables->AllTables().size(), 35u);
    EXPECT_EQ(Config::cfg_item()->Get(102).Id(), 102);
    // The static accessor returns the very table owned by the installed registry, so the two
    // pointers are equal and not merely their contents.
    EXPECT_EQ(Config::cfg_item(), Config::tables->cfg_item());
    EXPECT_EQ(config_.cfgs.size(), 35u);
}

TEST_F(ConfigLoad, LaterDuplicateWinsAndTheEarlierIsNeverParsed) {
    TableSet set;
    config_.jsonAssets = set.Assets();
    // Three cfg_item assets now exist: the malformed one in front, the set's own, and the one with
    // id 7 at the end. Init would throw if it parsed the first, so loading one record with id 7
    // shows that the last asset of a name is picked before any parsing. The extra "notes" asset
    // must not make the load fail.
    config_.jsonAssets.insert(config_.jsonAssets.begin(), set.Asset("cfg_item", "not json ["));
    config_.jsonAssets.push_back(set.Asset("cfg_item", Array({ItemRow(7)})));
    config_.jsonAssets.push_back(set.Asset("notes", "[]"));
    config_.Init();
    EXPECT_EQ(Config::cfg_item()->DataList().size(), 1u);
    EXPECT_EQ(Config::cfg_item()->Get(7).Id(), 7);

    // Now the last cfg_item is the malformed one. The good asset just before it is not used as a
    // fallback, so the whole load fails.
    config_.jsonAssets.push_back(set.Asset("cfg_item", "{ broken"));
    EXPECT_THROW(config_.Init(), cfg::JsonParseException);
}

TEST_F(ConfigLoad, FailedLoadKeepsTheRegistryAndHeldTablesStayValid) {
    TableSet set;
    set.Set("cfg_buff", Array({BuffRow(7), BuffRow(8)}));
    config_.jsonAssets = set.Assets();
    config_.Init();
    // Keeps three handles on the first load: the registry, one table, and a raw record address.
    // The raw pointer owns nothing and is valid only while something else keeps the record alive.
    std::shared_ptr<const cfg::Tables> first = Config::tables;
    std::shared_ptr<const cfg::cfg_buff> heldBuffs = Config::cfg_buff();
    const cfg::buff* heldRecord = &heldBuffs->Get(7);

    set.Set("cfg_buff", Array({BuffRow(7), BuffRow(7)}));
    // Record numbers in messages count from zero: the second row is record 1 and clashes with
    // record 0. Since Init throws, the pointer comparison that follows must still find the first
    // registry installed.
    EXPECT_EQ(InitFails<cfg::DuplicateKeyException>(set),
              "cfg_buff, record 1: duplicate key 7 (record 0 has it too)");
    EXPECT_EQ(Config::tables, first);

    set.Set("cfg_buff", Array({BuffRow(9)}));
    config_.jsonAssets = set.Assets();
    config_.Init();
    // A successful load installs a different registry object and does not modify the old one. Key
    // 7 is gone from the current cfg_buff, yet the held table still finds it at the same address.
    EXPECT_NE(Config::tables, first);
    EXPECT_EQ(Config::cfg_buff()->GetOrDefault(7), nullptr);
    EXPECT_EQ(&heldBuffs->Get(7), heldRecord);
    EXPECT_EQ(heldRecord->Model(), "Burn");
    EXPECT_EQ(first->cfg_buff(), heldBuffs);

    // A record handed out as a shared_ptr outlives its table and its registry.
    std::shared_ptr<const cfg::buff> byIndex = heldBuffs->DataList().Share(1);
    // Row 1 of the first load has key 8, so the index and the key lead to the same record. After
    // the two resets the test must not read heldRecord again; from then on it uses only these
    // shared pointers.
    std::shared_ptr<const cfg::buff> byKey = heldBuffs->GetOrDefault(8);
    first.reset();
    heldBuffs.reset();
    EXPECT_EQ(byIndex, byKey);
    EXPECT_EQ(byKey->Id(), 8);
    EXPECT_EQ(byIndex->Model(), "Burn");
}

TEST_F(ConfigLoad, ReloadingTheSameAssetsGivesANewEqualRegistry) {
    TableSet set;
    set.Set("cfg_ejector", Array({EjectorRow(1), EjectorRow(2)}));
    config_.jsonAssets = set.Assets();
    config_.Init();
    // Keeps the old table and its parsed document across the second Init, so that both can be
    // compared with what the reload produces.
    std::shared_ptr<const cfg::cfg_ejector> before = Config::cfg_ejector();
    std::shared_ptr<const cfg::JsonDocument> heldDocument = config_.cfgs.at("cfg_ejector");
    config_.Init();
    // A reload parses into the old documents' buffers only when nobody holds them.
    EXPECT_NE(config_.cfgs.at("cfg_ejector"), heldDocument);
    // Reading the held document after the reload shows that its contents were not overwritten: it
    // still has the two ejector rows.
    EXPECT_EQ(heldDocument->root().get_array().size(), 2u);
    EXPECT_NE(Config::cfg_ejector(), before);
    // The sizes must match before the loop, because the index runs over the old list and is also
    // used on the new one. Records are compared by their text, since the two loads hold separate
    // objects.
    ASSERT_EQ(Config::cfg_ejector()->DataList().size(), before->DataList().size());
    for (size_t i = 0; i < before->DataList().size(); ++i) {
        EXPECT_EQ(Config::cfg_ejector()->DataList()[i]->ToString(),
                  before->DataList()[i]->ToString());
    }
}

TEST_F(ConfigLoad, EveryFailureNamesWhatIsAtFault) {
    struct Case {
        const char* file;
        std::string json;
        const char* message;
    };
    // Messages run from the outside in: table, zero-based record, key path, then what was expected
    // and found. A nested fault spells out its full path, as in star[0].addeffect[1].$type for the
    // second effect of the first star. Duplicate keys are shown in the key's own text form, so the
    // cfg_special value 2001 appears as ReactionFireIce.
    const Case cases[] = {
        {"cfg_ejector", Array({EjectorRow(1), EjectorRow(2).Set("num", "\"3\"")}),
         "cfg_ejector, record 1, key num: expected an int (a JSON number), found \"3\""},
        {"cfg_skilleffect",
         Array({cfg::testing::SkillEffectRow().Set(
             "star", R"([{"star":1,"dsc":"","addeffect":[{"$type":"PlayerAttr","attr":1,
                        "type":0,"mul":1},{"$type":"playerAttr"}]}])")}),
         "cfg_skilleffect, record 0, key star[0].addeffect[1].$type: expected a string naming "
         "one of BuffAttr, BulletAttr, EjectorAttr, ElementAttr, MonsterAttr, PlayerAttr, "
         "ShapeAttr, Special, found \"playerAttr\""},
        {"cfg_item", Array({ItemRow(1).Remove("cls")}),
         "cfg_item, record 0, key cls: missing, expected an ItemCls (a JSON number)"},
        {"cfg_item", "[1]", "cfg_item, record 0: expected an object, found 1"},
        {"cfg_item", "{}", "cfg_item: expected a root array of records, found an object"},
        {"cfg_global", R"([{"role_max_lv":80,"time_limit_normal":1,"battle_shop_refresh_times":2},
                          {"role_max_lv":80,"time_limit_normal":3,"battle_shop_refresh_times":4}])",
         "cfg_global, record 1: duplicate key 80 (record 0 has it too)"},
        {"cfg_enemyname", R"([{"id":"a","name":"x"},{"id":"b","name":"y"},{"id":"a","name":"z"}])",
         "cfg_enemyname, record 2: duplicate key a (record 0 has it too)"},
        {"cfg_special",
         R"([{"id":2001,"prob":1,"needcounter":0,"limit":0,"bulletA":[],"afterEffect":[],
              "AddPermanentStatus":0},{"id":2001,"prob":1,"needcounter":0,"limit":0,
              "bulletA":[],"afterEffect":[],"AddPermanentStatus":0}])",
         "cfg_special, record 1: duplicate key ReactionFireIce (record 0 has it too)"},
        {"cfg_item", "[{\"id\":1,}", "cfg_item: not valid JSON: "},
    };
    for (const Case& c : cases) {
        TableSet set;
        set.Set(c.file, c.json);
        std::string message = InitFails(set);
        // Compares only as many characters as the expected message has, because the invalid JSON
        // case ends where the parser's own wording begins. A load that succeeds gives "" and so
        // fails the comparison. The full text is printed on a mismatch.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
        // No case in this test loads, so the null set by SetUp must still be there after each
        // failure.
        EXPECT_EQ(Config::tables, nullptr);
    }
}

TEST_F(ConfigLoad, FileLevelFailures) {
    TableSet missing;
    missing.Remove("cfg_status");
    EXPECT_EQ(InitFails<cfg::MissingKeyException>(missing),
              "cfg_status: no asset of that name in jsonAssets");

    TableSet twoBad;
    // Three tables are broken but one error comes out, for cfg_monster. It is neither the first
    // one set here nor the first by name, so the choice follows neither of those orders.
    twoBad.Set("cfg_status", "[1]").Set("cfg_monster", "[true]").Set("cfg_item", "[2]");
    EXPECT_EQ(InitFails<cfg::SerializationException>(twoBad),
              "cfg_monster, record 0: expected an object, found true");

    TableSet laterDuplicate;
    // cfg_buff has a repeated key and cfg_item a record of the wrong kind; the message must be the
    // one about cfg_item.
    laterDuplicate.Set("cfg_item", "[3]").Set("cfg_buff", Array({BuffRow(1), BuffRow(1)}));
    EXPECT_EQ(InitFails<cfg::SerializationException>(laterDuplicate),
              "cfg_item, record 0: expected an object, found 3");

    TableSet emptyEntry;
    config_.jsonAssets = emptyEntry.Assets();
    // A null entry fails the load even though every table has its asset.
    config_.jsonAssets.emplace_back(nullptr);
    EXPECT_THROW(config_.Init(), cfg::ConfigException);
    EXPECT_EQ(Config::tables, nullptr);
}

TEST(MapTable, LookupsAndEmptyTables) {
    TableSet set;
    set.Set("cfg_enemyname", R"([{"id":"a","name":"lower"},{"id":"A","name":"upper"},
                                 {"id":"01","name":"zero"},{"id":"1","name":"one"}])")
        .Set("cfg_special", R"([{"id":2001,"prob":5,"needcounter":0,"limit":0,"bulletA":[],
                                 "afterEffect":[],"AddPermanentStatus":0}])")
        .Set("cfg_global",
             R"([{"role_max_lv":80,"time_limit_normal":1,"battle_shop_refresh_times":2}])")
        .Set("cfg_gametips", R"([{"des":"b"},{"des":"a"}])");
    // Builds a registry directly, so the lookups below go through the tables and not through
    // Config's static accessors.
    std::shared_ptr<const cfg::Tables> tables = set.Build();

    const cfg::cfg_enemyname& names = *tables->cfg_enemyname();
    // String keys match exactly: "a" and "A" are two records, and so are "01" and "1", so keys are
    // neither case-folded nor read as numbers. All four must therefore survive in the map.
    EXPECT_EQ(names.Get("A").Name(), "upper");
    EXPECT_EQ(names["a"].Name(), "lower");
    EXPECT_EQ(names.Get("01").Name(), "zero");
    EXPECT_EQ(names.DataMap().size(), 4u);
    EXPECT_EQ(tables->cfg_special()->Get(cfg::SpecialModelType::ReactionFireIce).Prob(), 5);
    EXPECT_EQ(tables->cfg_global()->Get(80).BattleShopRefreshTimes(), 2);
    // cfg_gametips is read by position and keeps the file's order: "b" stays first although "a"
    // sorts before it.
    EXPECT_EQ(tables->cfg_gametips()->DataList()[0]->ToString(), "{ Des:b,}");

    // cfg_item was given no rows, and an empty table is valid. For an unknown key, GetOrDefault
    // returns null, while Get and operator[] throw MissingKeyException; callers that expect gaps
    // need the first form.
    const cfg::cfg_item& items = *tables->cfg_item();
    EXPECT_TRUE(items.DataList().empty());
    EXPECT_EQ(items.GetOrDefault(1), nullptr);
    try {
        items.Get(42);
        FAIL();
    } catch (const cfg::MissingKeyException& error) {
        EXPECT_STREQ(error.what(), "cfg_item: no record with key 42");
    }
    EXPECT_THROW(items[42], cfg::MissingKeyException);
    EXPECT_THROW(names.Get("b"), cfg::MissingKeyException);
}

}  // namespace
