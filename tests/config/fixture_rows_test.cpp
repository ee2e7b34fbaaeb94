// Loads one hand-written row of each of the 35 tables (tests/config/fixtures) through the
// loader and checks the values by property name, as scripts read them, and through the typed
// accessors; then checks that the demo content's tables load and hold what the battle needs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "config/cfg/com/buff_attr.h"
#include "config/cfg/com/opt.h"
#include "config/cfg/tables.h"
#include "config/loader/config.h"
#include "config/runtime/property_table.h"
#include "tests/config/table_set.h"

namespace {

namespace fs = std::filesystem;
using cfg::testing::LoadTablesFromFolder;
using GamePlay::Setting::Config;

// Builds paths from the source directory the build passes in, not from the working directory, so
// the test reads the files in the source tree.
fs::path SourcePath(std::string_view relative) {
    return fs::path(QUORVEL_SOURCE_DIR) / relative;
}

// The first record of a table, found by the table's file name.
using FirstRow = std::function<const cfg::Record&(const cfg::Tables&)>;

// The table accessor is a template argument, so First<&cfg::Tables::cfg_monster> is an ordinary
// function that fits FirstRow although each table has its own record type. The result refers into
// the tables, so they must stay alive while it is used. An empty table makes at(0) throw
// std::out_of_range.
template <auto Property>
const cfg::Record& First(const cfg::Tables& tables) {
    return *((tables.*Property)()->DataList().at(0));
}

// Lets the tests below name a table by a string. The map is built on the first call and then kept.
// A name has to match what the table returns from FileName(), which EveryTableHoldsItsOneRow
// checks. A table added to the schema needs an entry here and a higher count in the tests that
// expect 35.
const std::map<std::string_view, FirstRow>& FirstRows() {
    static const std::map<std::string_view, FirstRow> rows = {
        {"cfg_monster", First<&cfg::Tables::cfg_monster>},
        {"cfg_upgradeinfo", First<&cfg::Tables::cfg_upgradeinfo>},
        {"cfg_item", First<&cfg::Tables::cfg_item>},
        {"cfg_mapevent", First<&cfg::Tables::cfg_mapevent>},
        {"cfg_global", First<&cfg::Tables::cfg_global>},
        {"cfg_map", First<&cfg::Tables::cfg_map>},
        {"cfg_mapindex", First<&cfg::Tables::cfg_mapindex>},
        {"cfg_role", First<&cfg::Tables::cfg_role>},
        {"cfg_luckydraw", First<&cfg::Tables::cfg_luckydraw>},
        {"cfg_mission", First<&cfg::Tables::cfg_mission>},
        {"cfg_skillstar", First<&cfg::Tables::cfg_skillstar>},
        {"cfg_buff", First<&cfg::Tables::cfg_buff>},
        {"cfg_skilleffect", First<&cfg::Tables::cfg_skilleffect>},
        {"cfg_ejector", First<&cfg::Tables::cfg_ejector>},
        {"cfg_bullet", First<&cfg::Tables::cfg_bullet>},
        {"cfg_special", First<&cfg::Tables::cfg_special>},
        {"cfg_activeskill", First<&cfg::Tables::cfg_activeskill>},
        {"cfg_godstatue", First<&cfg::Tables::cfg_godstatue>},
        {"cfg_enemyname", First<&cfg::Tables::cfg_enemyname>},
        {"cfg_elementname", First<&cfg::Tables::cfg_elementname>},
        {"cfg_shapename", First<&cfg::Tables::cfg_shapename>},
        {"cfg_levelname", First<&cfg::Tables::cfg_levelname>},
        {"cfg_qualityname", First<&cfg::Tables::cfg_qualityname>},
        {"cfg_adreward", First<&cfg::Tables::cfg_adreward>},
        {"cfg_goldenbox", First<&cfg::Tables::cfg_goldenbox>},
        {"cfg_gametips", First<&cfg::Tables::cfg_gametips>},
        {"cfg_lobbytips", First<&cfg::Tables::cfg_lobbytips>},
        {"cfg_dialog", First<&cfg::Tables::cfg_dialog>},
        {"cfg_dialog_role", First<&cfg::Tables::cfg_dialog_role>},
        {"cfg_noun", First<&cfg::Tables::cfg_noun>},
        {"cfg_cardreward", First<&cfg::Tables::cfg_cardreward>},
        {"cfg_cardcrystal", First<&cfg::Tables::cfg_cardcrystal>},
        {"cfg_blessingup", First<&cfg::Tables::cfg_blessingup>},
        {"cfg_bossgroup", First<&cfg::Tables::cfg_bossgroup>},
        {"cfg_status", First<&cfg::Tables::cfg_status>},
    };
    return rows;
}

// One property of a table's single row and the text it should print. The fields are string views,
// so the whole list can be a compile-time constant; they point at literals, which live as long as
// the program.
struct PropertyCase {
    std::string_view table;
    std::string_view property;
    std::string_view text;
};

// Expected texts follow from the fixture rows: enum values print as member names (a value
// without a member as its number), booleans as True/False, floats in shortest form, optional
// values without a value and empty strings as nothing, beans and lists in their text form.
constexpr PropertyCase kPropertyCases[] = {
    {"cfg_monster", "Type", "highboss"},
    {"cfg_monster", "IsResident", "True"},
    {"cfg_monster", "Speed", "250"},
    {"cfg_monster", "Iced", "-10"},
    {"cfg_monster", "Dropitem",
     "[{ ItemId:gold,ItemNum:5,Rand:30,},{ ItemId:expball3,ItemNum:2,Rand:7,}]"},
    {"cfg_monster", "Bufflist", "[31,32]"},
    {"cfg_monster", "AniSpeed", "1.25"},
    {"cfg_monster", "EmitInterval", "1800"},
    {"cfg_monster", "EmitNum", "2"},
    {"cfg_monster", "Keywords", "[stone,slow]"},
    {"cfg_monster", "__ID__", "1236617178"},
    {"cfg_upgradeinfo", "Exp", "321"},
    {"cfg_item", "Cls", "2"},
    {"cfg_item", "Noun", "[noun3,noun48]"},
    {"cfg_item", "Unlockcost", "[{ ItemId:diamond,Count:7,}]"},
    {"cfg_item", "Attract", "False"},
    {"cfg_item", "Quality", "epic"},
    {"cfg_item", "Price", "[{ Id:holychip,Num:3,Rand:11,}]"},
    {"cfg_item", "Effect", "[{ Attr:speed,Type:percent,Mul:-15,Obj:all,}]"},
    {"cfg_item", "Shoptype", "fixd"},
    {"cfg_item", "Holyelement", "thunder"},
    {"cfg_item", "Skillstarcond", "[{ Type:skillstar,Obj:2,Ext:0,}]"},
    {"cfg_item", "Showcond", "[{ Type:groupmut,Obj:4,Ext:9,},{ Type:and,}]"},
    {"cfg_item", "Shopcondext", "6"},
    {"cfg_mapevent", "Cls", "earthquake"},
    {"cfg_mapevent", "Ext", "-1"},
    {"cfg_mapevent", "Dropitem", "[{ ItemId:lifeheart,ItemNum:1,Rand:55,}]"},
    {"cfg_global", "RoleMaxLv", "88"},
    {"cfg_global", "TimeLimitNormal", "1200"},
    {"cfg_global", "BattleShopRefreshTimes", "4"},
    {"cfg_map", "Degree", "abyss"},
    {"cfg_map", "Upgrade",
     "[{ Minute:2,Frequency:700,Enemies:[{ Monsterid:77,Minimum:4,Onceborn:2,}],Bosses:[501],"
     "Holydrop:[8],Curdrop:[],Holymod:[1,1],Events:[{ Type:6,Delay:15,Repeat:2,Chance:35,}],"
     "Holyfix:[3],}]"},
    {"cfg_map", "Textrue", "tex_test"},
    {"cfg_map", "CalcgoldX", "1.5"},
    {"cfg_map", "CalcgoldN", "0.25"},
    {"cfg_map", "Calcholychip", "[4,6]"},
    {"cfg_map", "Calcpass", "0.75"},
    {"cfg_map", "ModsNormal", "m1"},
    {"cfg_map", "Certainskill", "True"},
    {"cfg_map", "Mapeffects", "[{ Attr:maxhp,Type:percent,Mul:50,Obj:noob,}]"},
    {"cfg_mapindex", "Maplist", "[21,22,23]"},
    {"cfg_mapindex", "Dsc", "Third group"},
    {"cfg_role", "MainWeapon", "2"},
    {"cfg_role", "Needunlock", "True"},
    {"cfg_role", "Star",
     "[{ Star:3,Cost:450,Dsc:Third star,Addeffect:[{ Attr:magnet,Type:num,Mul:0.5,}],}]"},
    {"cfg_role", "Atk", "12.5"},
    {"cfg_role", "Movespeed", "4.25"},
    {"cfg_role", "Magnet", "3"},
    {"cfg_role", "Armor", "7"},
    {"cfg_role", "Atkblood", "0.125"},
    {"cfg_role", "Charge", "2.75"},
    {"cfg_role", "__ID__", "3506294"},
    {"cfg_luckydraw", "Type", "halidom"},
    {"cfg_luckydraw", "Num2", "2"},
    {"cfg_luckydraw", "Weight3", "30"},
    {"cfg_luckydraw", "HolyWeightMod", "[5,-5]"},
    {"cfg_mission", "Award", "diamond"},
    {"cfg_mission", "__ID__", "1069449612"},
    {"cfg_skillstar", "Upgradegold", "2600"},
    {"cfg_buff", "Attachobj", "skill"},
    {"cfg_buff", "ElementType", ""},
    {"cfg_buff", "Mutexbufflist", "[907,908]"},
    {"cfg_skilleffect", "Shape", "blade"},
    {"cfg_skilleffect", "Star",
     "[{ Star:2,Dsc:Star two,Addeffect:[{ Mid:ReactionFireIce,Objtype:ejector,Obj:611,}],}]"},
    {"cfg_skilleffect", "Upgrade",
     "[{ Lv:2,Dsc:Level two,Addeffect:[{ Attr:cooldown,Type:percent,Mul:-10,Obj:611,}],}]"},
    {"cfg_skilleffect", "Ejectorlist2", "[613]"},
    {"cfg_ejector", "IsDurative", "True"},
    {"cfg_ejector", "Pointto", ""},
    {"cfg_ejector", "Followobj", "finalboss"},
    {"cfg_ejector", "Accspeed", "-1.5"},
    {"cfg_ejector", "Critchance", "0.2"},
    {"cfg_bullet", "Skillshape", "bird"},
    {"cfg_bullet", "Duration", "6"},
    {"cfg_special", "Id", "ReactionIceFire"},
    {"cfg_special", "BulletA", "[612,613]"},
    {"cfg_special", "AfterEffect", "[{ Attr:area,Type:cover,Mul:1.5,Shape:shield,}]"},
    {"cfg_special", "AddPermanentStatus", "8"},
    {"cfg_godstatue", "Randelement", "[fire,thunder]"},
    {"cfg_enemyname", "Id", "007"},
    {"cfg_enemyname", "Name", "Agent Slime"},
    {"cfg_elementname", "Name", "Storm"},
    {"cfg_shapename", "Id", "5"},
    {"cfg_levelname", "Name", "Twelfth"},
    {"cfg_qualityname", "Name", "Shining"},
    {"cfg_adreward", "Award", "gold"},
    {"cfg_adreward", "OnceTimes", "3"},
    {"cfg_adreward", "AwardNum", "250"},
    {"cfg_goldenbox", "Type", "spear"},
    {"cfg_goldenbox", "Weight1", "5"},
    {"cfg_gametips", "Des", "Battle tip text"},
    {"cfg_dialog_role", "Modelid", "spk_model"},
    {"cfg_dialog_role", "__ID__", "23677197"},
    {"cfg_noun", "Noun", "Term"},
    {"cfg_noun", "Explain", "What the term means"},
    {"cfg_cardreward", "Type", "hp"},
    {"cfg_cardreward", "Num1", "25"},
    {"cfg_cardcrystal", "Weight1", "45"},
    {"cfg_blessingup", "Totalstar", "21"},
    {"cfg_blessingup", "Blessingstar", "3"},
    {"cfg_blessingup", "Desc", "Seventh step"},
    {"cfg_bossgroup", "BossList", "[{ Enemyid:77,Num:2,Weight:35,}]"},
    {"cfg_status", "Type", "spkeycount"},
    {"cfg_status", "NeedTimer", "False"},
    {"cfg_status", "TimerType", "cooldown"},
    {"cfg_status", "SpecialID", "SpearPickEmit"},
};

// The full text expected of a table's single row. It is compared exactly, including the comma
// after the last field, so a field that is added, dropped or moved changes it.
struct RecordCase {
    std::string_view table;
    std::string_view text;
};

// One whole record per group of tables.
constexpr RecordCase kRecordCases[] = {
    {"cfg_activeskill",
     "{ Id:8,Name:Test Burst,Model:icon_burst,Cooldown:1500,Duration:999,Bulletlist:[1,2],"
     "Ejectorlist:[],}"},
    {"cfg_buff",
     "{ Id:905,Attachobj:skill,Element:ice,Model:TestChill,Duration:2500,Interval:250,Layer:2,"
     "Onceactionlist:[{ Cls:vulnerability,Attr:,Type:,Mul:,Mainbuffid:,}],"
     "Bufflist:[{ Cls:speedmod,Attr:speedmod,Type:percent,Mul:-30,Mainbuffid:906,}],"
     "ElementType:,Mutexbufflist:[907,908],}"},
    {"cfg_bossgroup", "{ Id:2,Name:Pair,BossList:[{ Enemyid:77,Num:2,Weight:35,}],}"},
    {"cfg_godstatue",
     "{ Id:2,Name:Statue Two,Randelement:[fire,thunder],Dsc:Pick one,"
     "Effects:[{ Attr:atk,Type:percent,Mul:12,Element:thunder,}],}"},
    {"cfg_mission",
     "{ Id:40,Name:Hunter,Type:monster_kill,Content:Defeat {0} enemies,Award:diamond,"
     "TaskKindAttr:[{ ModelidN:1001,ConditionN:50,KindCoefficient:3,Weight:60,}],"
     "TaskTimeAttr:[{ ConditionX:5,TimeCoefficient:2,Weight:40,}],Weight:15,}"},
    {"cfg_dialog",
     "{ Id:31,Dialog:[{ Id:2,Role:Egoddess,Dsc:Hello there,Pos:Mid,Rolepos:Right,}],}"},
    {"cfg_lobbytips", "{ Des:,}"},
};

// The tables are loaded once and shared by the tests of this suite, which only read them. A test
// that needs other data should load its own set, as DemoTables does.
class FixtureRows : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The load also installs the set as
    // Config::tables, which the static accessors read, so the tests can reach the same rows both
    // ways.
    static void SetUpTestSuite() {
        tables_ = LoadTablesFromFolder(SourcePath("tests/config/fixtures"));
    }
    // Gives up the suite's share of the set. A static shared pointer would otherwise hold the
    // tables until the program ends; the share held by Config::tables is not touched here.
    static void TearDownTestSuite() { tables_.reset(); }

    // Dereferences tables_, so it needs a successful load. A table name missing from FirstRows()
    // makes at() throw, which fails the test and not just one comparison.
    static const cfg::Record& Row(std::string_view table) {
        return FirstRows().at(table)(*tables_);
    }

    // Static because SetUpTestSuite runs before any fixture object exists, and inline so that it
    // can be defined inside the class.
    static inline std::shared_ptr<const cfg::Tables> tables_;
};

TEST_F(FixtureRows, EveryTableHoldsItsOneRow) {
    // Stops the test here when the load failed, since the lines below dereference the pointer.
    ASSERT_NE(tables_, nullptr);
    // The same object, not an equal copy: the load returns the very set it installs in the
    // registry.
    EXPECT_EQ(tables_, Config::tables);
    std::set<std::string_view> loaded;
    for (const auto& table : tables_->AllTables()) {
        // The file name goes into the message, because the loop covers many tables and a bare
        // count would not say which one has a missing or extra row.
        EXPECT_EQ(table->RecordCount(), 1u) << table->FileName();
        loaded.insert(table->FileName());
    }
    // The names are collected in a set, so two tables sharing a file name would bring the size
    // below 35.
    EXPECT_EQ(loaded.size(), 35u);
    // FirstRows() has 35 names too. With equal sizes, finding each of them among the loaded names
    // means both lists agree, so no loaded table is left out of it.
    for (const auto& [name, row] : FirstRows()) {
        EXPECT_TRUE(loaded.contains(name)) << name;
    }
}

TEST_F(FixtureRows, PropertiesReadByNameGiveTheirText) {
    for (const PropertyCase& c : kPropertyCases) {
        const cfg::Record& record = Row(c.table);
        // An empty optional means that the record has no property of this name. That differs from
        // a property without a value, such as ElementType of cfg_buff, which is found and prints
        // as an empty text.
        std::optional<cfg::FieldValue> value = cfg::ReadProperty(record, c.property);
        // Ends the test at the first unknown name, because the next line dereferences the
        // optional. A wrong text is only noted, so one run can show several of them.
        ASSERT_TRUE(value.has_value()) << c.table << "." << c.property;
        EXPECT_EQ(value->ToString(), c.text) << c.table << "." << c.property;
    }
}

TEST_F(FixtureRows, WholeRecordsPrintInSchemaOrder) {
    for (const RecordCase& c : kRecordCases) {
        // Nested beans and lists print within the same text. In the cfg_buff record, optional
        // fields without a value still appear by name, as in "Attr:,Type:,Mul:,", so an absent
        // value doesn't shorten the record.
        EXPECT_EQ(Row(c.table).ToString(), c.text) << c.table;
    }
}

TEST_F(FixtureRows, TypedAccessorsAndKeys) {
    // The static accessors read the registry that the load installed.
    const cfg::monster& monster = Config::cfg_monster()->Get(77);
    // Get(77) looks a row up by its key, which for this table is the Id. Reading the Id back shows
    // that the index leads to the right record.
    EXPECT_EQ(monster.Id(), 77);
    EXPECT_EQ(monster.Modelid(), "golem_model");
    EXPECT_EQ(monster.Type(), cfg::monsterType::highboss);
    EXPECT_FLOAT_EQ(monster.AniSpeed(), 1.25f);

    // The row of cfg_global is found under 88, the value that its RoleMaxLv property holds as
    // well.
    EXPECT_EQ(tables_->cfg_global()->Get(88).TimeLimitNormal(), 1200);
    EXPECT_EQ(tables_->cfg_skillstar()->Get(4).Exp(), 140);
    // This table is keyed by an enum value and not by a number or string; its Id property prints
    // as the member's name.
    EXPECT_EQ(tables_->cfg_special()->Get(cfg::SpecialModelType::ReactionIceFire).Prob(), 65);

    // String keys are compared exactly: "007" is no "7".
    EXPECT_EQ(tables_->cfg_enemyname()->Get("007").Name(), "Agent Slime");
    // GetOrDefault answers a missing key with null, which makes it the call to use when the
    // absence of a row is an expected result.
    EXPECT_EQ(tables_->cfg_enemyname()->GetOrDefault("7"), nullptr);

    const cfg::ejector& ejector = Config::cfg_ejector()->Get(611);
    // The typed accessor gives an empty optional where the property list above expects an empty
    // text for Pointto.
    EXPECT_FALSE(ejector.Pointto().has_value());
    EXPECT_EQ(ejector.Belongskillid(), 61);
    EXPECT_TRUE(ejector.IsDurative());

    const cfg::item& item = Config::cfg_item()->Get(5005);
    // Compared as a number, because 2 has no member in the enum; for the same reason the property
    // prints as "2". The loader has to keep such a value and not refuse it.
    EXPECT_EQ(static_cast<int32_t>(item.Cls()), 2);
    EXPECT_EQ(item.Iconid(), "relic_icon");
}

TEST_F(FixtureRows, NestedBeansAndPolymorphicElements) {
    // A bean inside a bean: map level -> spawn rule.
    const cfg::map& map = tables_->cfg_map()->Get(21);
    // The sizes are asserted before the elements are read: indexing an empty vector with [0] is
    // undefined and could crash the test program instead of failing the test.
    ASSERT_EQ(map.Upgrade().size(), 1u);
    ASSERT_EQ(map.Upgrade()[0]->Enemies().size(), 1u);
    // 77 is also the key of the fixture's row in cfg_monster, so the spawn rule names a monster
    // that exists.
    EXPECT_EQ(map.Upgrade()[0]->Enemies()[0]->Monsterid(), 77);
    EXPECT_EQ(map.Upgrade()[0]->Events()[0]->Chance(), 35);

    // Shop conditions chosen by "$type"; star conditions read as conditions directly.
    const cfg::item& item = tables_->cfg_item()->Get(5005);
    ASSERT_EQ(item.Showcond().size(), 2u);
    // The list holds pointers to a common base. The cast gives null when the loader built the
    // other subclass, so the assertions below check the chosen type before the fields are read.
    const auto* cond = dynamic_cast<const cfg::com::Cond*>(item.Showcond()[0]);
    const auto* opt = dynamic_cast<const cfg::com::Opt*>(item.Showcond()[1]);
    ASSERT_NE(cond, nullptr);
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(cond->Type(), cfg::BattleShopLimit::groupmut);
    EXPECT_EQ(cond->Ext(), 9);
    // The member is spelled and_ because "and" is a reserved word in C++; its text is still "and",
    // as the Showcond case above expects.
    EXPECT_EQ(opt->Type(), cfg::OptType::and_);
    EXPECT_EQ(opt->GetTypeId(), 948500646);
    ASSERT_EQ(item.Skillstarcond().size(), 1u);
    // No cast is needed here: the elements of this list have the condition type already, so Type()
    // can be called on them directly.
    EXPECT_EQ(item.Skillstarcond()[0]->Type(), cfg::BattleShopLimit::skillstar);

    // An effect element read as its subclass, with its optional fields.
    const cfg::buff& buff = tables_->cfg_buff()->Get(905);
    // at(0) throws on an empty list, which fails the test cleanly where [0] would be undefined.
    const auto* attr = dynamic_cast<const cfg::com::BuffAttr*>(buff.Bufflist().at(0));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->Cls(), cfg::BuffClassType::speedmod);
    EXPECT_EQ(attr->Mainbuffid(), 906);
    // A missing value becomes 0, which differs from -30 and fails the comparison, so the optional
    // needs no check of its own.
    EXPECT_FLOAT_EQ(attr->Mul().value_or(0.0f), -30.0f);
    // This element sets Cls and leaves its other fields out. They must arrive as empty optionals
    // and not as zeros, or a missing Mul could not be told from a Mul of 0.
    const auto* bare = dynamic_cast<const cfg::com::BuffAttr*>(buff.Onceactionlist().at(0));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->Attr().has_value());
    EXPECT_FALSE(bare->Mul().has_value());
}

TEST(DemoTables, LoadAndHoldWhatTheBattleNeeds) {
    std::shared_ptr<const cfg::Tables> tables =
        LoadTablesFromFolder(SourcePath("content/demo/tables"));
    // This load installs its set in the registry as well, so the test reads through its own
    // pointer. The FixtureRows tests that go through Config rely on their suite's load being the
    // latest one.
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->AllTables().size(), 35u);

    // The buff ids the battle code adds, with the frozen-weak buff under its fixed name.
    for (int id : {20003, 20006, 20007, 20008, 20020}) {
        // Looked up with GetOrDefault and reported by id, so one run lists each of the five buffs
        // that is missing instead of ending at the first.
        EXPECT_NE(tables->cfg_buff()->GetOrDefault(id), nullptr) << id;
    }
    EXPECT_EQ(tables->cfg_buff()->Get(20020).Model(), "FrozenWeak");

    // Gold and at least one gem (class expball).
    EXPECT_EQ(tables->cfg_item()->Get(101).Cls(), cfg::ItemCls::currency);
    // Gems are searched for by class because no particular id is required of them, unlike the gold
    // item, which has to be number 101.
    bool hasGem = false;
    for (const auto& item : tables->cfg_item()->DataList()) {
        hasGem = hasGem || item->Cls() == cfg::ItemCls::expball;
    }
    EXPECT_TRUE(hasGem);

    // Ordinary enemies, an elite and a boss.
    std::set<cfg::monsterType> kinds;
    // Collects the types that occur. The checks below then need one monster of each kind but don't
    // depend on ids or on how many there are.
    for (const auto& monster : tables->cfg_monster()->DataList()) {
        kinds.insert(monster->Type());
    }
    EXPECT_TRUE(kinds.contains(cfg::monsterType::noob));
    EXPECT_TRUE(kinds.contains(cfg::monsterType::lowboss));
    EXPECT_TRUE(kinds.contains(cfg::monsterType::finalboss));

    // Every emitter belongs to a skill, and every id a skill lists exists.
    for (const auto& ejector : tables->cfg_ejector()->DataList()) {
        // Follows the link from emitter to skill. The loops after it follow the lists the other
        // way, so a wrong id on either side is reported with its number.
        EXPECT_NE(tables->cfg_skilleffect()->GetOrDefault(ejector->Belongskillid()), nullptr)
            << "emitter " << ejector->Id();
    }
    for (const auto& skill : tables->cfg_skilleffect()->DataList()) {
        // An empty list passes, since a skill need not have emitters; just the ids that are listed
        // must lead to a row.
        for (int id : skill->Ejectorlist()) {
            EXPECT_NE(tables->cfg_ejector()->GetOrDefault(id), nullptr) << "emitter " << id;
        }
        for (int id : skill->Bulletlist()) {
            EXPECT_NE(tables->cfg_bullet()->GetOrDefault(id), nullptr) << "bullet " << id;
        }
    }
    // Active skills have a table and emitter lists of their own, so the loop over cfg_skilleffect
    // doesn't cover them.
    for (const auto& skill : tables->cfg_activeskill()->DataList()) {
        for (int id : skill->Ejectorlist()) {
            EXPECT_NE(tables->cfg_ejector()->GetOrDefault(id), nullptr) << "emitter " << id;
        }
    }
    // A lower bound and not an exact count, so the demo content can grow without a change to this
    // test.
    EXPECT_GE(tables->cfg_activeskill()->DataList().size(), 2u);
    EXPECT_FALSE(tables->cfg_role()->DataList().empty());
    EXPECT_FALSE(tables->cfg_status()->DataList().empty());
}

}  // namespace
