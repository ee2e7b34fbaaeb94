/*
 * Scripts use wrapped classes through the native global, and each test compares what they see with
 * the C++ state or with exact error text. Wrappers come into being on first access, which is why
 * the first test must query them before any script runs. The other tests cover construction,
 * overload choice, member access and inheritance. The rule running through them is the difference
 * between copies and live views: value members are copied and need assigning back, while list and
 * map members act on the object's own container.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "support/js_wrap_test.h"
#include "tests/platform/js_wrap_fixture/gadget.h"
#include "tests/platform/reflect_fixture/hero.h"

// Class objects, members and values of wrapped types as scripts see them.
namespace Platform::Js {
namespace {

using TestSupport::JsWrapTest;
using WrapFixture::Gadget;

class WrapClassesTest : public JsWrapTest {};

TEST_F(WrapClassesTest, OnlyTheTypesAScriptTouchesAreBuilt) {
    // These queries come before any script, and they must not build anything themselves, or the
    // later checks would prove nothing.
    const char* untouched[] = {"Fixture.Hero", "Fixture.Actor", "Fixture.Hero.Stats",
                               "WrapFixture.Gadget", "Platform.Entity"};
    for (const char* name : untouched) {
        EXPECT_FALSE(IsWrapperBuilt(*env, name)) << name;
    }
    // Even typeof counts as a touch, because reading the property is what builds the class.
    EXPECT_EQ(Eval("typeof native.Fixture.Hero").asString(), "function");
    Collect();
    EXPECT_TRUE(IsWrapperBuilt(*env, "Fixture.Hero"));
    EXPECT_TRUE(IsWrapperBuilt(*env, "Fixture.Actor"));  // its base, for the prototype chain
    EXPECT_FALSE(IsWrapperBuilt(*env, "Fixture.Hero.Stats"));
    EXPECT_FALSE(IsWrapperBuilt(*env, "WrapFixture.Gadget"));

    // Building Hero did not build its nested type. That takes a read of its own.
    EXPECT_EQ(Eval("typeof native.Fixture.Hero.Stats").asString(), "function");
    EXPECT_TRUE(IsWrapperBuilt(*env, "Fixture.Hero.Stats"));
    // Names are the registry's script names; closed instances carry their arguments; enums are
    // not wrapped; the module is the global.
    EXPECT_EQ(
        Eval("native.Fixture.Tally$int.name + ' ' + typeof native.Fixture.Tally$string").asString(),
        "Tally$int function");
    EXPECT_TRUE(Eval("native.Fixture.Element === undefined").asBool());
    EXPECT_TRUE(Eval("require('native') === native && native.Fixture === native.Fixture").asBool());
    // Asked again at the end, this shows that walking through other namespaces and using require
    // did not build the class.
    EXPECT_FALSE(IsWrapperBuilt(*env, "WrapFixture.Gadget"));
}

TEST_F(WrapClassesTest, ANamespaceOfFunctionsIsAClassHoldingItsFunctionsAndTypes) {
    // The two calls give 3 and 6, so the sum is 9.
    EXPECT_EQ(Eval("native.Fixture.Tools.Sum(1, 2) + native.Fixture.Tools.Sum(1, 2, 3)"), Value(9));
    // With only the text given, the result holds two copies of it.
    EXPECT_EQ(Eval("native.Fixture.Tools.Repeat('ab')"), Value("abab"));
    EXPECT_EQ(Eval("new native.Fixture.Tools.Span().to"), Value(0));
    EXPECT_EQ(Eval("typeof native.Fixture.Tools.Secret"), Value("undefined"));
}

TEST_F(WrapClassesTest, ConstructorsAndStaticMembers) {
    // The counter is static and outlives a single test, so it is reset to make the expected 2
    // exact.
    Gadget::made = 0;
    Eval(R"(
        const Gadget = native.WrapFixture.Gadget;
        globalThis.lamp = new Gadget('lamp', 3);
        globalThis.plain = new Gadget();
        Gadget.made = Gadget.made + 2;
    )");
    // The one without arguments has an empty name, hence the length 0.
    EXPECT_EQ(Eval("lamp.name + ' ' + lamp.power + ' ' + plain.name.length").asString(),
              "lamp 3 0");
    EXPECT_TRUE(Eval("lamp instanceof native.WrapFixture.Gadget").asBool());
    EXPECT_EQ(Gadget::made, 2);
    // Alive is a function in C++ but is marked as a property, so the script reads it without
    // parentheses.
    EXPECT_EQ(Eval("native.WrapFixture.Gadget.Alive").asInt(), Gadget::alive);
    // The parameter is the second base of Gadget, so the wrapper has to convert to it. The label
    // was never set, so the text ends after the space.
    EXPECT_EQ(Eval("native.WrapFixture.Gadget.LabelOf(lamp)").asString(), "label ");

    EXPECT_EQ(Thrown("native.WrapFixture.Gadget('x')"),
              "TypeError: class constructor WrapFixture.Gadget cannot be invoked without 'new'");
    EXPECT_EQ(Thrown("new native.Platform.Entity()"),
              "TypeError: Platform.Entity has no public constructor");
    // Only part of the message is compared. Three arguments are more than any Gadget constructor
    // takes.
    EXPECT_NE(Thrown("new native.WrapFixture.Gadget(1, 2, 3)")
                  .find("invalid arguments to WrapFixture.Gadget: it takes 0 or 1 or 2 arguments"),
              std::string::npos);
}

TEST_F(WrapClassesTest, OverloadsAreChosenByCountAndScriptTypes) {
    Gadget gadget("probe");
    Expose("g", gadget);
    struct Case {
        const char* call;
        const char* result;
    };
    // The argument count narrows the choice first, then the script types decide. With one argument
    // both the int and the string form remain, so true fails with "no overload takes". With two
    // only the pair form remains, so the error can name argument 2. A fraction is cut, not
    // refused: 2.9 gives 2.
    const Case cases[] = {
        {"g.Pick(2.9)", "int 2"},
        {"g.Pick('two')", "string two"},
        {"g.Pick(1, 2)", "pair 3"},
        {"g.Pick(true)",
         "TypeError: invalid arguments to WrapFixture.Gadget.Pick: no overload takes (boolean)"},
        {"g.Pick()",
         "TypeError: invalid arguments to WrapFixture.Gadget.Pick: it takes 1 or 2 "
         "arguments, not 0"},
        {"g.Pick(1, 'x')",
         "TypeError: invalid arguments to WrapFixture.Gadget.Pick: argument 2: expected a number, "
         "found \"x\""},
        {"g.Ring('loud')",
         "TypeError: invalid arguments to WrapFixture.Gadget.Ring: argument 1: expected a number, "
         "found \"loud\""},
        {"native.WrapFixture.Gadget.LabelOf(7)",
         "TypeError: invalid arguments to WrapFixture.Gadget.LabelOf: argument 1: expected a "
         "WrapFixture.Labelled, found 7"},
    };
    for (const Case& c : cases) {
        // The wrapper function turns a thrown error into text, so successful and failing calls are
        // compared in the same way.
        EXPECT_EQ(Eval("(() => { try { return " + std::string(c.call) +
                       "; } catch (e) { return e.name + ': ' + e.message; } })()")
                      .asString(),
                  c.result)
            << c.call;
    }
}

TEST_F(WrapClassesTest, FieldsAndPropertiesReadAndWriteTheObject) {
    Gadget gadget("probe");
    gadget.position = {1, 2, 3};
    Expose("g", gadget);
    // The widths show the copy at work: g.range still spans 0 to 1, while r spans 0 to 9. Only
    // g.range = r stores the change, leaving 5 and 9. Vector3 with two arguments leaves z at 0.
    Eval(R"(
        g.power = 7.9;
        g.name = 'ünï';
        g.serial = 12;
        const p = g.position;
        p.x = 100;  // a copy: the object keeps its position
        globalThis.read = [p.x, g.position.x, g.position.toString()].join(' ');
        const r = g.range;
        r.high = 9;  // a copy too
        globalThis.width = [g.range.Width(), r.Width()].join(' ');
        r.low = 5;
        g.range = r;
        g.position = new native.Platform.Vector3(4, 5);
    )");
    Collect();
    EXPECT_EQ(gadget.power, 7);  // cut toward zero
    EXPECT_EQ(gadget.name, "ünï");
    // The script wrote serial like a field, though C++ has only a getter and a setter for it.
    EXPECT_EQ(gadget.serial(), 12);
    EXPECT_EQ(Eval("read").asString(), "100 1 (1, 2, 3)");
    EXPECT_EQ(Eval("width").asString(), "1 9");
    EXPECT_EQ(gadget.range.low, 5);
    EXPECT_EQ(gadget.range.high, 9);
    EXPECT_EQ(gadget.position, glm::vec3(4, 5, 0));
    EXPECT_EQ(Eval("g.Kind() + ' ' + native.Fixture.Hero.kMaxLevel").asString(), "device 7 99");
    // Strict mode is needed because a write to a read-only property is silently ignored without
    // it. The position 0 means that the text starts with TypeError.
    EXPECT_EQ(Thrown("(function () { 'use strict'; native.Fixture.Hero.kMaxLevel = 1; })()")
                  .find("TypeError"),
              0u);
    // A member inherited from a base is named after the base that declares it.
    EXPECT_EQ(Thrown("g.power = 'high'"),
              "TypeError: invalid arguments to WrapFixture.Device.power: the value: expected a "
              "number, found \"high\"");
}

TEST_F(WrapClassesTest, ListAndMapFieldsAreLiveAndFreshResultsAreArraysAndMaps) {
    Gadget gadget;
    gadget.levels = {1, 2};
    gadget.counts = {{"a", 1}};
    Expose("g", gadget);
    // The list goes from 1,2 to 1,2,3 and then 10,2,3. Its remove takes a value, not an index:
    // remove(2) drops the element 2 and leaves 10,3. The map loses a and gains b and c, which come
    // out in key order, and get on an absent key gives undefined.
    Eval(R"(
        const levels = g.levels;
        levels.add(3);
        levels.set(0, 10);
        globalThis.seen = [levels.length, levels.count, levels.get(2), [...levels].join(),
                           levels === g.levels].join(' ');
        levels.remove(2);
        const counts = g.counts;
        counts.set('b', 2);
        counts.add('c', 3);
        counts.remove('a');
        globalThis.entries = [...counts].map(([k, v]) => k + v).join() + ' ' + counts.count +
            ' ' + counts.has('b') + ' ' + counts.get('zz');
    )");
    Collect();
    EXPECT_EQ(gadget.levels, (std::vector<int>{10, 3}));
    EXPECT_EQ(gadget.counts, (std::map<std::string, int>{{"b", 2}, {"c", 3}}));
    EXPECT_EQ(Eval("seen").asString(), "3 3 3 10,2,3 true");
    EXPECT_EQ(Eval("entries").asString(), "b2,c3 2 true undefined");
    // Unlike set, add is refused when the key is present, and the error names the member that
    // holds the map.
    EXPECT_EQ(Thrown("g.counts.add('b', 1)"),
              "Error: WrapFixture.Gadget.counts already holds that key");
    EXPECT_EQ(Thrown("g.levels.get(5)").substr(0, 6), "Error:");

    gadget.levels.push_back(4);  // C++ changes show through the same wrapper
    EXPECT_EQ(Eval("g.levels.get(2) + ' ' + g.levels.length").asString(), "4 3");
    // Whole containers can be assigned too: a script array fills the list and a plain object fills
    // the map. The old contents do not remain.
    Eval("g.levels.clear(); g.levels = [7, 8]; g.counts = {x: 1, y: 2};");
    EXPECT_EQ(gadget.levels, (std::vector<int>{7, 8}));
    EXPECT_EQ(gadget.counts, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));

    // These functions return by value, so there is no container to stay attached to and the script
    // gets its own Array and Map.
    EXPECT_EQ(Eval(R"(
        const squares = g.Squares(3);
        const lengths = g.Lengths(['ab', 'abc']);
        [Array.isArray(squares), squares.join(), lengths instanceof Map, lengths.get('abc')].join(' ')
    )")
                  .asString(),
              "true 0,1,4 true 3");
}

// Infinity is no index, and whole numbers past 2^64 are beyond every list: neither reaches an
// element, so nothing is read, written or removed.
TEST_F(WrapClassesTest, AnIndexBeyondEveryListNeverReachesAnElement) {
    Gadget gadget;
    gadget.levels = {1, 2};
    Expose("g", gadget);
    for (const char* call :
         {"g.levels.get(Infinity)", "g.levels.set(Infinity, 9)", "g.levels.removeAt(Infinity)"}) {
        EXPECT_EQ(Thrown(call).substr(0, 10), "TypeError:") << call;
    }
    // A double of 2^64 or more does not fit a 64-bit integer, and C++ leaves such a cast
    // undefined, so the range has to be checked on the number itself.
    for (const char* call :
         {"g.levels.get(2 ** 64)", "g.levels.set(1e300, 9)", "g.levels.removeAt(2 ** 64)"}) {
        EXPECT_NE(Thrown(call).find("out of range"), std::string::npos) << call;
    }
    EXPECT_EQ(gadget.levels, (std::vector<int>{1, 2}));
}

TEST_F(WrapClassesTest, PrototypeChainsNestedTypesExtensionsAndInterfaces) {
    World world;
    Entity* entity = world.CreateEntity("crate");
    Expose("crate", *entity);
    Gadget dial("dial");
    dial.label = "blue";  // a member of the interface: scripts reach it through conversions
    Expose("dial", dial);
    // Same returns the pointer it was given, so === holds only if the wrapper already made for
    // that object is found again. It is tried with one object the script made and one that C++
    // owns.
    Eval(R"(
        const hero = new native.Fixture.Hero('Ayla', 40);
        globalThis.chain = [hero instanceof native.Fixture.Actor, hero.Describe(), hero.name,
                            hero.Damage(5), hero.health].join(' ');
        globalThis.statics = native.Fixture.Hero.Population === native.Fixture.Actor.Population;
        hero.target = 4.5;
        const target = hero.target;
        hero.target = null;
        globalThis.optional = target + ' ' + hero.target;
        globalThis.stats = new native.Fixture.Hero.Stats().attack;
        globalThis.greeting = crate.Greet('hello');
        globalThis.labelled = native.WrapFixture.Gadget.LabelOf(dial);
        const g = new native.WrapFixture.Gadget('own');
        globalThis.same = native.WrapFixture.Gadget.Same(g) === g &&
                          native.WrapFixture.Gadget.Same(dial) === dial;
    )");
    // The array is evaluated from left to right, so Damage(5) has run before health is read: 40 -
    // 5 = 35.
    EXPECT_EQ(Eval("chain").asString(), "true Ayla (level 1) Ayla 5 35");
    EXPECT_TRUE(Eval("statics").asBool());
    // The optional holds a whole number, so 4.5 reads back as 4. Assigning null empties it, and it
    // then reads as null.
    EXPECT_EQ(Eval("optional").asString(), "4 null");
    EXPECT_EQ(Eval("stats").asInt(), 3);
    EXPECT_EQ(Eval("greeting").asString(), "hello, crate");
    EXPECT_EQ(Eval("labelled").asString(), "label blue");
    EXPECT_TRUE(Eval("same").asBool());
    EXPECT_TRUE(Eval("crate instanceof native.Platform.Object").asBool());
}

}  // namespace
}  // namespace Platform::Js
