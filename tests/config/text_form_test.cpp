// Type ids, the text form and the script property table, against known values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/cfg/activeskill.h"
#include "config/cfg/com/buff_attr.h"
#include "config/cfg/com/cond.h"
#include "config/cfg/com/effect.h"
#include "config/cfg/com/opt.h"
#include "config/cfg/dialog_role.h"
#include "config/cfg/drop_reward.h"
#include "config/cfg/gametips.h"
#include "config/cfg/item.h"
#include "config/cfg/map.h"
#include "config/cfg/map_level.h"
#include "config/cfg/mission.h"
#include "config/cfg/monster.h"
#include "config/cfg/noun.h"
#include "config/cfg/role.h"
#include "config/cfg/skilleffect.h"
#include "config/cfg/task_time_condition_attr.h"
#include "config/runtime/property_table.h"
#include "table_set.h"

namespace {

// The values follow from h = h * 31 + character over the schema name: "map" is (109 * 31 + 97) *
// 31 + 112 = 107868. Longer names wrap in 32 bits and can turn negative. Beans in com hash the
// dotted name, such as "com.Opt", so renaming or moving a type changes its id.
TEST(TypeId, MatchesTheSchemaNameHash) {
    EXPECT_EQ(cfg::item::kTypeId, 3242771);
    EXPECT_EQ(cfg::activeskill::kTypeId, -1033126133);
    EXPECT_EQ(cfg::com::BuffAttr::kTypeId, -645975343);
    EXPECT_EQ(cfg::monster::kTypeId, 1236617178);
    EXPECT_EQ(cfg::map::kTypeId, 107868);
    EXPECT_EQ(cfg::MapLevel::kTypeId, 225731496);
    EXPECT_EQ(cfg::role::kTypeId, 3506294);
    EXPECT_EQ(cfg::com::Opt::kTypeId, 948500646);
    EXPECT_EQ(cfg::mission::kTypeId, 1069449612);
    EXPECT_EQ(cfg::TaskTimeConditionAttr::kTypeId, 1340718266);
    EXPECT_EQ(cfg::noun::kTypeId, 3387418);
    EXPECT_EQ(cfg::dialog_role::kTypeId, 23677197);
    std::shared_ptr<cfg::Arena> arena = cfg::Arena::Create();
    cfg::gametips tip(*arena, "x");
    EXPECT_EQ(tip.GetTypeId(), cfg::gametips::kTypeId);
    // "__ID__" can be read like a property, although PropertyNames does not list it for
    // skilleffect below.
    EXPECT_EQ(cfg::ReadProperty(tip, "__ID__")->AsInt(), cfg::gametips::kTypeId);
}

TEST(TextForm, RecordsAndBeans) {
    std::shared_ptr<cfg::Arena> arena = cfg::Arena::Create();
    // The all-fields constructor copies texts and lists: these temporaries die at once.
    cfg::activeskill skill(*arena, 1, std::string("a"), std::string("b"), 1000, 0,
                           std::vector<int32_t>{1, 2}, {});
    // Each field ends with a comma, the last one included, while list items have commas only
    // between them.
    EXPECT_EQ(skill.ToString(),
              "{ Id:1,Name:a,Model:b,Cooldown:1000,Duration:0,Bulletlist:[1,2],Ejectorlist:[],}");
    cfg::com::BuffAttr attr(cfg::BuffClassType::vulnerability, {}, {}, {}, {});
    // An unset optional field keeps its name and prints nothing after the colon.
    EXPECT_EQ(attr.ToString(), "{ Cls:vulnerability,Attr:,Type:,Mul:,Mainbuffid:,}");
    cfg::com::BuffAttr full(static_cast<cfg::BuffClassType>(40), cfg::BuffAttrType::prob,
                            cfg::NumberType::num, 2.5f, 20003);
    // 40 has no name in BuffClassType, so the number is printed in its place; the named values
    // print as names.
    EXPECT_EQ(full.ToString(), "{ Cls:40,Attr:prob,Type:num,Mul:2.5,Mainbuffid:20003,}");
    EXPECT_EQ(cfg::DropReward(cfg::ItemType::gold, 5, 30).ToString(),
              "{ ItemId:gold,ItemNum:5,Rand:30,}");
    EXPECT_EQ(cfg::com::Cond(cfg::BattleShopLimit::holyneed, 7, 0).ToString(),
              "{ Type:holyneed,Obj:7,Ext:0,}");
    // The underscore only keeps the C++ name clear of the keyword "and"; the text form uses the
    // schema's name.
    EXPECT_EQ(cfg::com::Opt(cfg::OptType::and_).ToString(), "{ Type:and,}");
    // An empty text prints just like an unset field, so the two cannot be told apart in this form.
    EXPECT_EQ(cfg::gametips(*arena, "").ToString(), "{ Des:,}");
    EXPECT_EQ(cfg::noun(*arena, 3, "Burn", "hurts").ToString(), "{ Id:3,Noun:Burn,Explain:hurts,}");
}

TEST(TextForm, NestedBeansBoolsAndTheAbstractBase) {
    auto skill = cfg::testing::ReadRecord<cfg::skilleffect>(
        cfg::testing::SkillEffectRow()
            .Set("upgrade",
                 R"([{"lv":2,"dsc":"x","addeffect":[{"$type":"BuffAttr","cls":1,"mul":0.5}]}])")
            .Json());
    // Element 1 prints as "fire" because it is an enumeration, while Belong stays a plain 1. The
    // effect's "$type" picks the bean class, and the list prints that class's own fields, with the
    // absent keys left blank.
    EXPECT_EQ(skill->ToString(),
              "{ Id:1,Name:orb,Model:icon,Belong:1,Inshop:True,Element:fire,Shape:ball,Star:[],"
              "Upgrade:[{ Lv:2,Dsc:x,Addeffect:[{ Cls:vulnerability,Attr:,Type:,Mul:0.5,"
              "Mainbuffid:,}],}],Bulletlist:[1,2],Ejectorlist:[5],Ejectorlist2:[],}");

    struct Bare final : cfg::com::Effect {
        int32_t GetTypeId() const override { return 0; }
    };
    // Bare overrides nothing but GetTypeId, so this is the base's own text form, which has no
    // fields.
    EXPECT_EQ(Bare().ToString(), "{ }");
}

TEST(PropertyTable, ReadsEveryFieldByItsPropertyName) {
    std::shared_ptr<const cfg::skilleffect> held = cfg::testing::ReadRecord<cfg::skilleffect>(
        cfg::testing::SkillEffectRow()
            .Set("star", R"([{"star":1,"dsc":"s","addeffect":[]}])")
            .Json());
    const cfg::skilleffect& skill = *held;
    // Begin and end come from two separate calls, so PropertyNames must return a view of the same
    // storage each time.
    std::vector<std::string_view> names(cfg::PropertyNames(skill).begin(),
                                        cfg::PropertyNames(skill).end());
    EXPECT_EQ(names, (std::vector<std::string_view>{"Id", "Name", "Model", "Belong", "Inshop",
                                                    "Element", "Shape", "Star", "Upgrade",
                                                    "Bulletlist", "Ejectorlist", "Ejectorlist2"}));
    // Rebuilding the text form from names and values shows that both follow the same field order
    // and format values alike.
    std::string joined = "{ ";
    for (std::string_view name : names) {
        joined += std::string(name) + ":" + cfg::ReadProperty(skill, name)->ToString() + ",";
    }
    EXPECT_EQ(joined + "}", skill.ToString());

    cfg::FieldValue element = *cfg::ReadProperty(skill, "Element");
    // An enumeration value keeps its number for AsInt even though its text is the name.
    EXPECT_TRUE(element.isEnum());
    EXPECT_EQ(element.AsInt(), 1);
    EXPECT_EQ(cfg::ReadProperty(skill, "Inshop")->AsBool(), true);
    cfg::FieldValue star = *cfg::ReadProperty(skill, "Star");
    ASSERT_EQ(star.AsList().size(), 1u);
    // Comparing addresses shows that the list hands out the record's own bean and not a copy.
    EXPECT_EQ(star.AsList()[0].AsRecord().get(), skill.Star()[0]);
    EXPECT_EQ(cfg::SchemaName(*star.AsList()[0].AsRecord()), "com.SkillStarUpgrade");

    // Lookup is case-sensitive and covers data only: neither the JSON key "id" nor a method name
    // is found, and the result is an empty optional.
    EXPECT_FALSE(cfg::ReadProperty(skill, "id").has_value());
    EXPECT_FALSE(cfg::ReadProperty(skill, "ToString").has_value());

    // A bean read as a property shares its arena: it stays valid after its record is gone.
    held.reset();
    // The reference skill must not be used after the reset; only star still keeps the arena alive
    // here.
    EXPECT_EQ(star.AsList()[0].AsRecord()->ToString(), "{ Star:1,Dsc:s,Addeffect:[],}");
}

TEST(PropertyTable, NamesFollowTheKeyRule) {
    cfg::TaskTimeConditionAttr condition(1, 2, 3);
    std::vector<std::string_view> names(cfg::PropertyNames(condition).begin(),
                                        cfg::PropertyNames(condition).end());
    EXPECT_EQ(names, (std::vector<std::string_view>{"ConditionX", "TimeCoefficient", "Weight"}));
    cfg::FieldValue none = *cfg::ReadProperty(
        cfg::com::BuffAttr(cfg::BuffClassType::normal, {}, {}, {}, {}), "Mainbuffid");
    // A known property that is unset gives a value that is none, unlike an unknown name, which
    // gives no value.
    EXPECT_TRUE(none.isNone());
    // The float prints in its short form; widened to double it would show extra digits,
    // 0.10000000149.
    EXPECT_EQ(cfg::FieldValue(0.1f).ToString(), "0.1");
    EXPECT_EQ(cfg::FieldValue(false).ToString(), "False");
}

TEST(Enums, NamesAndValuesAreTheSchemas) {
    EXPECT_EQ(cfg::EnumName(cfg::OptType::or_), "or");
    EXPECT_EQ(static_cast<int32_t>(cfg::ItemType::holychip), 105);
    // EnumName gives an empty text for a number without a name; the fallback to digits belongs to
    // the text form.
    EXPECT_EQ(cfg::EnumName(cfg::ItemCls{2}), "");
    EXPECT_EQ(static_cast<int32_t>(cfg::MapDegree::normal), 1);
    EXPECT_EQ(static_cast<int32_t>(cfg::SpecialModelType::ReactionFireIce), 2001);
    EXPECT_EQ(cfg::EnumName(cfg::SpecialModelType{3020}), "ComAddPermantStatus");
    EXPECT_EQ(cfg::EnumName(cfg::NounType{48}), "noun48");
}

}  // namespace
