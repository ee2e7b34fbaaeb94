// Polymorphic beans: "$type" chooses the subclass exactly, and a list of a concrete subclass
// reads its elements directly.

#include <gtest/gtest.h>

#include <string>

#include "config/cfg/com/effect.h"
#include "config/cfg/com/opt.h"
#include "config/cfg/com/player_attr.h"
#include "config/cfg/item.h"
#include "config/runtime/errors.h"
#include "config/runtime/property_table.h"
#include "table_set.h"

namespace {

// Reads one effect on its own, outside any table, so the errors seen here start at the key with no
// table name or record number. The reader is passed explicitly because the result is a base
// pointer whose real class is known only after "$type" is read.
std::shared_ptr<const cfg::com::Effect> ReadEffect(const std::string& json) {
    return cfg::testing::ReadAlone<cfg::com::Effect>(json, &cfg::com::Effect::DeserializeEffect);
}

TEST(EffectType, EachTypeNameBuildsItsClass) {
    struct Case {
        const char* json;
        const char* schemaName;
    };
    // Each element is written as Case{...} so that the braced list has a single element type; the
    // range-for could not deduce one from bare braces.
    for (const Case& c : {
             Case{R"({"$type":"BuffAttr","cls":1})", "com.BuffAttr"},
             Case{R"({"$type":"BulletAttr","attr":0,"type":0,"mul":1,"obj":2})", "com.BulletAttr"},
             Case{R"({"$type":"EjectorAttr","attr":5,"type":1,"mul":1,"obj":2})",
                  "com.EjectorAttr"},
             Case{R"({"$type":"ElementAttr","attr":5,"type":1,"mul":1,"element":2})",
                  "com.ElementAttr"},
             Case{R"({"$type":"MonsterAttr","attr":1,"type":1,"mul":1,"obj":4})",
                  "com.MonsterAttr"},
             Case{R"({"$type":"PlayerAttr","attr":4,"type":1,"mul":10})", "com.PlayerAttr"},
             Case{R"({"$type":"ShapeAttr","attr":5,"type":1,"mul":1,"shape":3})", "com.ShapeAttr"},
             Case{R"({"$type":"Special","mid":2001,"objtype":2,"obj":7})", "com.Special"},
         }) {
        // The static type is always Effect here, so SchemaName has to report the class that was
        // really built. The expected names carry the "com." prefix, while the "$type" values in
        // the JSON do not.
        std::shared_ptr<const cfg::com::Effect> effect = ReadEffect(c.json);
        EXPECT_EQ(cfg::SchemaName(*effect), c.schemaName) << c.json;
    }
}

TEST(EffectType, PlayerAttrReadsItsFields) {
    auto effect = ReadEffect(R"({"$type": "PlayerAttr", "attr": 4, "type": 1, "mul": 10})");
    auto player = std::dynamic_pointer_cast<const cfg::com::PlayerAttr>(effect);
    // Stops the test if the cast failed, since the lines below dereference player.
    ASSERT_NE(player, nullptr);
    // Enums arrive as numbers and print as member names: attr 4 becomes atk and type 1 becomes
    // percent. The float 10.0 prints as "10", without a fraction.
    EXPECT_EQ(player->Attr(), cfg::PlayerAttrType::atk);
    EXPECT_EQ(player->Type(), cfg::NumberType::percent);
    EXPECT_EQ(player->Mul(), 10.0f);
    EXPECT_EQ(player->ToString(), "{ Attr:atk,Type:percent,Mul:10,}");
}

TEST(EffectType, AnythingButAnExactNameFails) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The near misses cover a change of case, a trailing space, an absent, null or numeric
    // "$type", and the key itself in the wrong case, which counts as missing. The array shows that
    // the JSON kind is checked before any name is looked for.
    for (const Case& c : {
             Case{R"({"$type":"playerattr","attr":4,"type":1,"mul":10})", "found \"playerattr\""},
             Case{R"({"$type":"PlayerAttr ","attr":4,"type":1,"mul":10})", "found \"PlayerAttr \""},
             Case{R"({"attr":4,"type":1,"mul":10})", "missing, expected a string naming one of"},
             Case{R"({"$type":null,"attr":4})", "found null"},
             Case{R"({"$type":3,"attr":4})", "found 3"},
             Case{R"({"$TYPE":"PlayerAttr","attr":4,"type":1,"mul":10})", "missing"},
             Case{R"(["PlayerAttr"])", "expected an object, found an array"},
         }) {
        try {
            ReadEffect(c.json);
            // ADD_FAILURE records the problem and carries on, unlike FAIL, so one input that loads
            // does not hide the results of the others.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const cfg::SerializationException& error) {
            // Looks for a fragment, because the full message also holds the key and the list of
            // accepted names.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.json << ": " << error.what();
        }
    }
    try {
        ReadEffect(R"({"$type":"Buffattr","cls":1})");
    } catch (const cfg::SerializationException& error) {
        EXPECT_STREQ(error.what(),
                     "key $type: expected a string naming one of BuffAttr, BulletAttr, "
                     "EjectorAttr, ElementAttr, MonsterAttr, PlayerAttr, ShapeAttr, Special, "
                     "found \"Buffattr\"");
    }
}

// The same BulletAttr with "obj":2 loads in the first test; here only obj is left out. Choosing
// the subclass is not enough: its own fields are still required.
TEST(EffectType, SubclassWithoutItsRequiredFieldFails) {
    EXPECT_THROW(ReadEffect(R"({"$type":"BulletAttr","attr":0,"type":0,"mul":1})"),
                 cfg::SerializationException);
}

// Goes through the whole item record, so the errors below carry the list key and the element
// index, as in showcond[0].
std::shared_ptr<const cfg::item> ReadItem(const cfg::testing::Row& row) {
    return cfg::testing::ReadRecord<cfg::item>(row.Json());
}

TEST(ShopConditions, ShowcondNeedsTypeAndSkillstarcondIgnoresIt) {
    // Both lists hold an element marked "Opt". In showcond it builds an Opt, which has just a
    // type. In skillstarcond the marker is ignored and the element needs obj and ext like its
    // neighbour, which has no "$type" at all.
    std::shared_ptr<const cfg::item> item =
        ReadItem(cfg::testing::ItemRow()
                     .Set("showcond", R"([{"$type":"Cond","type":3,"obj":2,"ext":0},
                                          {"$type":"Opt","type":1}])")
                     .Set("skillstarcond", R"([{"type":3,"obj":2,"ext":0},
                                               {"$type":"Opt","type":3,"obj":1,"ext":4}])"));
    ASSERT_EQ(item->Showcond().size(), 2u);
    EXPECT_EQ(item->Showcond()[0]->ToString(), "{ Type:skillstar,Obj:2,Ext:0,}");
    // Elements are exposed through their base type, so reaching Opt's own Type() takes a cast. It
    // is null for any other class, hence the ASSERT before the pointer is used.
    const auto* opt = dynamic_cast<const cfg::com::Opt*>(item->Showcond()[1]);
    ASSERT_NE(opt, nullptr);
    // Type 1 is the member or_, whose name needs the underscore because "or" is a C++ keyword; the
    // printed form is plain "or".
    EXPECT_EQ(opt->Type(), cfg::OptType::or_);
    EXPECT_EQ(opt->ToString(), "{ Type:or,}");
    ASSERT_EQ(item->Skillstarcond().size(), 2u);
    EXPECT_EQ(item->Skillstarcond()[1]->ToString(), "{ Type:skillstar,Obj:1,Ext:4,}");
    // Reads the list by property name and prints it whole. Each element uses its own class's text,
    // so the second shows only Type, and the list adds a comma between elements but none after the
    // last.
    EXPECT_EQ(cfg::ReadProperty(*item, "Showcond")->ToString(),
              "[{ Type:skillstar,Obj:2,Ext:0,},{ Type:or,}]");
}

TEST(ShopConditions, EachListFailsOnWhatTheOtherAccepts) {
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    // The first case is a valid Opt for showcond, but in skillstarcond it fails on the absent obj
    // and not on its "$type". The second is a valid skillstarcond element that showcond rejects
    // for having no "$type".
    for (const Case& c : {
             Case{"skillstarcond", R"([{"$type":"Opt","type":1}])",
                  "key skillstarcond[0].obj: missing, expected an int (a JSON number)"},
             Case{"showcond", R"([{"type":3,"obj":2,"ext":0}])",
                  "key showcond[0].$type: missing, expected a string naming one of Cond, Opt"},
             Case{"showcond", R"([{"$type":"cond","type":3,"obj":2,"ext":0}])",
                  "key showcond[0].$type: expected a string naming one of Cond, Opt, found "
                  "\"cond\""},
             Case{"showcond", R"([5])", "key showcond[0]: expected an object, found 5"},
         }) {
        try {
            ReadItem(cfg::testing::ItemRow().Set(c.key, c.value));
            ADD_FAILURE() << c.value << " loaded";
        } catch (const cfg::SerializationException& error) {
            // Compares the whole message, so the key path with its index and the accepted names,
            // here just Cond and Opt, are all fixed by the test.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
