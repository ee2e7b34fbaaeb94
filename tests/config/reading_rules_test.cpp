// The strict reading rules of records: JSON kinds, number conversion, optional values,
// enum values without a member, extra and wrong-case keys, lists and roots.

#include <gtest/gtest.h>
#include <simdjson.h>

#include <functional>
#include <string>

#include "config/cfg/ejector.h"
#include "config/cfg/skilleffect.h"
#include "config/runtime/errors.h"
#include "config/runtime/property_table.h"
#include "table_set.h"

namespace {

using cfg::testing::EjectorRow;
using cfg::testing::ReadRecord;
using cfg::testing::Row;

struct ReadCase {
    const char* name;
    // Turns a valid ejector row into the case's input. Values given to Row are raw JSON text, so
    // "2" is a number and "\"2\"" a string.
    std::function<void(Row&)> edit;
    const char* property;  // the property to check when the row loads
    const char* text;      // its text form, or the error message when `fails`
    // Defaults to false, so the rows that load can leave it out of their initializer.
    bool fails = false;
};

// Each case changes a single key of a good row, so the outcome can only come from that key.
// Numbers are cut and clamped, not rejected: 2.9 gives 2, -2.9 gives -2, and both 1e12 and
// 3000000000 give 2147483647. Other JSON kinds are never converted. Set replaces a key's value,
// while Add writes a second num after the original 3, which still wins. An enum number with no
// member is kept and printed as a number, such as 999.
const ReadCase kEjectorCases[] = {
    {"FractionCutTowardZero", [](Row& r) { r.Set("num", "2.9"); }, "Num", "2"},
    {"NegativeFractionCutTowardZero", [](Row& r) { r.Set("num", "-2.9"); }, "Num", "-2"},
    {"IntAboveRangeClamps", [](Row& r) { r.Set("num", "1e12"); }, "Num", "2147483647"},
    {"IntegerAboveRangeClamps", [](Row& r) { r.Set("num", "3000000000"); }, "Num", "2147483647"},
    {"IntBelowRangeClamps", [](Row& r) { r.Set("num", "-3e9"); }, "Num", "-2147483648"},
    {"IntegerFloatField", [](Row& r) { r.Set("area", "4"); }, "Area", "4"},
    {"FloatIsSinglePrecision", [](Row& r) { r.Set("area", "0.1"); }, "Area", "0.1"},
    {"StringForInt", [](Row& r) { r.Set("num", "\"2\""); }, nullptr,
     "key num: expected an int (a JSON number), found \"2\"", true},
    {"BoolForInt", [](Row& r) { r.Set("num", "true"); }, nullptr,
     "key num: expected an int (a JSON number), found true", true},
    {"NullForRequired", [](Row& r) { r.Set("num", "null"); }, nullptr,
     "key num: expected an int (a JSON number), found null", true},
    {"MissingRequired", [](Row& r) { r.Remove("num"); }, nullptr,
     "key num: missing, expected an int (a JSON number)", true},
    {"NumberForBool", [](Row& r) { r.Set("IsDurative", "1"); }, nullptr,
     "key IsDurative: expected a bool (JSON true or false), found 1", true},
    {"NumberForString", [](Row& r) { r.Set("modelid", "5"); }, nullptr,
     "key modelid: expected a string, found 5", true},
    {"StringForFloat", [](Row& r) { r.Set("area", "\"1.5\""); }, nullptr,
     "key area: expected a float (a JSON number), found \"1.5\"", true},
    {"StringForEnum", [](Row& r) { r.Set("element", "\"fire\""); }, nullptr,
     "key element: expected an ElementType (a JSON number), found \"fire\"", true},
    {"WrongCaseKey",
     [](Row& r) {
         // The correct key has to go first; if it stayed, isDurative would just be an extra key,
         // and those are ignored.
         r.Remove("IsDurative");
         r.Set("isDurative", "true");
     },
     nullptr, "key IsDurative: missing, expected a bool (JSON true or false)", true},
    {"ExtraKeyIgnored", [](Row& r) { r.Set("comment", "\"anything\""); }, "Modelid", "e1"},
    {"KeysInAnyOrder",
     [](Row& r) {
         // Takes id out and writes it again, so the key no longer has to sit where the row first
         // placed it; the value must still be found by name.
         r.Remove("id");
         r.Set("id", "77");
     },
     "Id", "77"},
    {"FirstOfRepeatedKeyWins", [](Row& r) { r.Add("num", "9"); }, "Num", "3"},
    {"EnumMember", [](Row& r) { r.Set("followobj", "5"); }, "Followobj", "highboss"},
    {"EnumValueWithoutMemberKept", [](Row& r) { r.Set("followobj", "999"); }, "Followobj", "999"},
    {"OptionalNull", [](Row& r) { r.Set("pointto", "null"); }, "Pointto", ""},
    {"OptionalAbsent", [](Row& r) { r.Remove("pointto"); }, "Pointto", ""},
    {"OptionalValue", [](Row& r) { r.Set("pointto", "2"); }, "Pointto", "finalboss"},
    {"OptionalWrongKind", [](Row& r) { r.Set("pointto", "\"1\""); }, nullptr,
     "key pointto: expected an optional monsterType (a JSON number or null), found \"1\"", true},
    {"OptionalBool", [](Row& r) { r.Set("pointto", "false"); }, nullptr,
     "key pointto: expected an optional monsterType (a JSON number or null), found false", true},
};

class EjectorReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EjectorReading, FollowsTheRule) {
    const ReadCase& c = GetParam();
    // A fresh row for each case, so one edit cannot leak into the next.
    Row row = EjectorRow();
    c.edit(row);
    if (c.fails) {
        try {
            // The record is read while the failure message is being built. When the read throws,
            // as it should, the exception leaves before FAIL records anything; FAIL takes effect
            // only if the row loads.
            FAIL() << "loaded " << ReadRecord<cfg::ejector>(row.Json())->ToString();
        } catch (const cfg::SerializationException& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        // Failing cases have a null property, so they must not go on to ReadProperty.
        return;
    }
    std::shared_ptr<const cfg::ejector> record = ReadRecord<cfg::ejector>(row.Json());
    // Properties are looked up by names such as "Num" and not by the JSON key "num". An unknown
    // name would give an empty optional, which the ASSERT catches before the value is used.
    std::optional<cfg::FieldValue> value = cfg::ReadProperty(*record, c.property);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->ToString(), c.text);
}

// Names each run after its case, so a failure reads like
// Rules/EjectorReading.FollowsTheRule/OptionalNull. gtest requires these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, EjectorReading, ::testing::ValuesIn(kEjectorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingRules, OptionalNullAndAbsentPrintEmpty) {
    auto fromAbsent = ReadRecord<cfg::ejector>(EjectorRow().Remove("pointto").Json());
    auto fromNull = ReadRecord<cfg::ejector>(EjectorRow().Set("pointto", "null").Json());
    EXPECT_FALSE(fromAbsent->Pointto().has_value());
    EXPECT_FALSE(fromNull->Pointto().has_value());
    // An empty optional keeps its label and prints nothing after the colon. Absent and null leave
    // no trace of which one it was, so the two records have the same text.
    EXPECT_NE(fromNull->ToString().find(",Pointto:,Atk:12,"), std::string::npos);
    EXPECT_EQ(fromAbsent->ToString(), fromNull->ToString());
}

TEST(ReadingRules, ListsKeepOrderAndCheckEveryElement) {
    auto good = ReadRecord<cfg::skilleffect>(
        cfg::testing::SkillEffectRow().Set("bulletlist", "[3,1.9,2]").Json());
    // Elements follow the same conversion as a single int field: 1.9 is cut to 1, and the order
    // stays 3, 1, 2 without sorting.
    EXPECT_EQ(std::vector<int32_t>(good->Bulletlist().begin(), good->Bulletlist().end()),
              (std::vector<int32_t>{3, 1, 2}));

    struct Bad {
        const char* value;
        const char* message;
    };
    // A wrong element is named by its zero-based index, while a value that is no list at all is
    // named by the key alone. Null does not stand for an empty list.
    for (const Bad& bad : {
             Bad{"[1,\"2\"]", "key bulletlist[1]: expected an int (a JSON number), found \"2\""},
             Bad{"1", "key bulletlist: expected a list (a JSON array), found 1"},
             Bad{"null", "key bulletlist: expected a list (a JSON array), found null"},
             Bad{"[[1]]", "key bulletlist[0]: expected an int (a JSON number), found an array"},
         }) {
        try {
            ReadRecord<cfg::skilleffect>(
                cfg::testing::SkillEffectRow().Set("bulletlist", bad.value).Json());
            ADD_FAILURE() << bad.value << " loaded";
        } catch (const cfg::SerializationException& error) {
            EXPECT_STREQ(error.what(), bad.message) << bad.value;
            // "bulletlist" has ten characters, so this compares the start of the path and accepts
            // it with or without an index such as [1].
            EXPECT_EQ(error.keyPath().substr(0, 10), "bulletlist");
        }
    }
}

TEST(ReadingRules, ListsLongerThanTheParsersCountKeepEveryElement) {
    // The parser counts array elements only up to 2^24 - 1; the list must still hold them all.
    constexpr size_t kLength = (size_t{1} << 24) + 1;
    std::string numbers = "[";
    // Exactly the final length: one bracket, two characters for each of the kLength - 1 zeros, and
    // two for "7]". This avoids regrowing a string of about 33 million characters.
    numbers.reserve(2 * kLength + 1);
    // Writes kLength - 1 zeros and leaves the last place for the 7. A different last value shows
    // that the true end was read and not just another zero.
    for (size_t i = 0; i + 1 < kLength; ++i) {
        numbers += "0,";
    }
    numbers += "7]";
    auto skill = ReadRecord<cfg::skilleffect>(
        cfg::testing::SkillEffectRow().Set("bulletlist", std::move(numbers)).Json());
    // Must stop the test on a short list, because the next line indexes the last expected element.
    ASSERT_EQ(skill->Bulletlist().size(), kLength);
    EXPECT_EQ(skill->Bulletlist()[kLength - 1], 7);
}

TEST(ReadingRules, RecordMustBeAnObject) {
    auto document = cfg::testing::Parse("[1]");
    // The element is a view into the parsed document, so document has to stay alive while the
    // record is being read from it.
    simdjson::dom::element element = document->root().at(0);
    std::shared_ptr<cfg::Arena> arena = cfg::Arena::Create();
    // Calls the record's constructor directly with the number 1, showing that the check for an
    // object is part of reading the record itself and does not depend on a table doing it first.
    EXPECT_THROW(cfg::ejector(element, *arena), cfg::SerializationException);
}

}  // namespace
