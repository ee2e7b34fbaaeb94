/*
 * Wrappers are tied to C++ objects here, and the tests check who keeps whom alive. Most follow one
 * pattern: expose or create an object, force a collection, then look at it again from the script
 * and from C++. Releasing what a script owned takes both a collection and an environment tick, so
 * the lifetime checks run the two in that order. The rest cover what a script gets when the object
 * is gone, when C++ throws or when the type does not fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/value_array.h"
#include "platform/core/world.h"
#include "platform/js/env_value.h"
#include "support/js_wrap_test.h"
#include "tests/platform/js_wrap_fixture/gadget.h"
#include "tests/platform/reflect_fixture/hero.h"
#include "tests/platform/reflect_fixture/probe.h"

// Identity, liveness and failures of wrapped objects.
namespace Platform::Js {
namespace {

using TestSupport::JsWrapTest;
using WrapFixture::Gadget;

class WrapObjectsTest : public JsWrapTest {
  protected:
    World world;
};

TEST_F(WrapObjectsTest, OneWrapperPerObjectKeepsIdentityAndExpandos) {
    Entity* entity = world.CreateEntity("crate");
    Gadget gadget;
    Expose("first", *entity);
    Expose("g", gadget);
    // Neither C++ type has a member called note, so the text is stored on the wrapper. A new
    // wrapper for the same object would come without it.
    Eval("first.note = 'kept'; g.note = 'kept too';");
    Collect();
    // The same objects are exposed under new names after a collection, which must lead to the
    // existing wrappers.
    Expose("second", *entity);
    Expose("again", gadget);
    Collect();
    EXPECT_TRUE(Eval("first === second && second.note === 'kept'").asBool());
    EXPECT_TRUE(Eval("g === again && again.note === 'kept too'").asBool());
    // A part reached through its holder keeps one wrapper as well; engine objects come back.
    EXPECT_TRUE(Eval("first.transform === second.transform").asBool());
    EXPECT_EQ(EvalFunction("() => first").Call<Entity*>(), entity);
    EXPECT_EQ(EvalFunction("() => g").Call<Gadget*>(), &gadget);
    EXPECT_EQ(Eval("first"), Value(entity));
    // A value type is copied: each crossing is a new object.
    EXPECT_FALSE(Eval("g.range === g.range").asBool());
}

TEST_F(WrapObjectsTest, TouchingADestroyedObjectThrows) {
    Entity* entity = world.CreateEntity("doomed");
    Expose("doomed", *entity);
    Gadget gadget;
    Expose("g", gadget);
    // The transform has to be fetched now, while the entity exists, so that its own wrapper can be
    // tested after the destruction.
    Eval("globalThis.place = doomed.transform; doomed.tag = 'x';");
    world.DestroyImmediate(entity);
    Collect();
    // The entity itself, and the transform reached through it.
    const char* touches[] = {"doomed.name", "doomed.tag = 'y'", "doomed.Greet('hi')",
                             "place.localPosition", "native.WrapFixture.Gadget.LabelOf(doomed)"};
    for (const char* touch : touches) {
        std::string thrown = Thrown(touch);
        EXPECT_NE(thrown.find("object has been destroyed"), std::string::npos) << touch;
        EXPECT_EQ(thrown.substr(0, 6), "Error:") << touch;
    }
    // This error carries no nativeType, unlike one made from a C++ exception.
    EXPECT_TRUE(
        Eval("(() => { try { doomed.name; } catch (e) { return e.nativeType; } })()").isNull());
    // Only the prototype chain is consulted here, so the check works without the C++ object.
    EXPECT_TRUE(Eval("doomed instanceof native.Platform.Entity").asBool());
    EXPECT_EQ(Eval("doomed"), Value());  // as a dynamic value it reads as missing
}

TEST_F(WrapObjectsTest, ACppExceptionBecomesACatchableScriptError) {
    Gadget gadget;
    Expose("g", gadget);
    // Fail throws std::out_of_range. The script receives a real Error whose message is the C++
    // text and whose nativeType names the exception class.
    EXPECT_EQ(Eval(R"(
        (() => {
            try {
                g.Fail('out of fuel');
            } catch (e) {
                return [e instanceof Error, e.message, e.nativeType].join(' | ');
            }
        })()
    )")
                  .asString(),
              "true | out of fuel | std::out_of_range");
}

TEST_F(WrapObjectsTest, AnObjectOfTheWrongTypeIsNamedByItsScriptNameInTheError) {
    Gadget gadget;
    Expose("g", gadget);
    std::string message = Eval(R"(
        (() => {
            try {
                g.range = new native.WrapFixture.Gadget();
                return 'accepted';
            } catch (e) {
                return e.message;
            }
        })()
    )")
                              .asString();
    EXPECT_NE(message.find("WrapFixture.Range"), std::string::npos) << message;
    EXPECT_NE(message.find("WrapFixture.Gadget"), std::string::npos) << message;
    // A mangled C++ name from this namespace starts this way: the 11 is the length of WrapFixture.
    // It must not leak into the message.
    EXPECT_EQ(message.find("N11WrapFixture"), std::string::npos) << message;
}

TEST_F(WrapObjectsTest, ScriptOwnedInstancesLiveAsLongAsTheirWrapper) {
    // The counter covers all Gadgets in the process, so the checks are relative to this starting
    // value.
    int before = Gadget::alive;
    // Twelve Gadgets are made. The ten in the loop are dropped at once, and the one named parts is
    // reachable only through its levels list.
    Eval(R"(
        (() => { for (let i = 0; i < 10; i++) new native.WrapFixture.Gadget('temp'); })();
        globalThis.keeper = new native.WrapFixture.Gadget('kept');
        globalThis.levels = new native.WrapFixture.Gadget('parts').levels;
        levels.add(5);
    )");
    Collect();
    env->Tick(0);
    // The two kept ones remain: `levels` keeps the Gadget holding it.
    EXPECT_EQ(Gadget::alive, before + 2);
    EXPECT_EQ(Eval("keeper.name + ' ' + levels.get(0)").asString(), "kept 5");
    Eval("globalThis.keeper = null; globalThis.levels = null;");
    Collect();
    env->Tick(0);  // what collected wrappers owned goes at the next tick
    EXPECT_EQ(Gadget::alive, before);
}

TEST_F(WrapObjectsTest, SharedObjectsKeepTheirWrapperWhateverTypeTheyCrossAs) {
    Fixture::Probe probe;
    // The local pointer keeps a share of its own, so the count at the end is checked only on the
    // second shape, which the script made.
    auto circle = std::make_shared<Fixture::Circle>();
    circle->radius = 2;
    probe.shapes.push_back(circle);
    Expose("probe", probe);
    Eval(R"(
        globalThis.first = probe.shapes.get(0);
        globalThis.made = new native.Fixture.Circle();
        made.radius = 3;
        probe.shapes.add(made);  // C++ shares what the script made
    )");
    Collect();
    // The list holds shapes, yet the object made as a Circle comes back as the same wrapper.
    EXPECT_TRUE(Eval("probe.shapes.get(0) === first && probe.shapes.get(1) === made").asBool());
    EXPECT_TRUE(Eval("first instanceof native.Fixture.Shape").asBool());
    // This drops the script's last name for the object, while the list in C++ still holds its
    // share.
    Eval("globalThis.made = null;");
    Collect();
    env->Tick(0);
    // The size is asserted first because the following lines index the list.
    ASSERT_EQ(probe.shapes.size(), 2u);
    // The radius set by the script is still there, so the object outlived its wrapper.
    EXPECT_EQ(dynamic_cast<Fixture::Circle&>(*probe.shapes[1]).radius, 3);
    EXPECT_EQ(probe.shapes[1].use_count(), 1);  // the script's share went with its wrapper
}

TEST_F(WrapObjectsTest, BoxedValuesCrossAsOpaqueWrappersAndValueArraysAsArrays) {
    Fixture::Hero hero;
    Expose("hero", hero);
    hero.payload = EnvValue(*env);
    // The payload is cleared and then restored from token, so the value checked below has gone
    // through the script and back.
    Eval("globalThis.token = hero.payload; hero.payload = null; hero.payload = token;");
    Collect();
    EXPECT_EQ(EnvFromValue(hero.payload), env.get());
    // The wrapper shows no keys of its own, and reading the payload again gives the same wrapper.
    EXPECT_EQ(Eval("typeof token + ' ' + Object.keys(token).length + ' ' + (hero.payload === "
                   "token)")
                  .asString(),
              "object 0 true");

    Entity* entity = world.CreateEntity("listed");
    hero.payload = MakeValueArray({Value(1), Value("two"), Value(entity)});
    // The payload is read twice for the last comparison, and the entity inside must have the same
    // wrapper both times.
    EXPECT_EQ(Eval(R"(
        const items = hero.payload;
        [Array.isArray(items), items[0], items[1], items[2].name, items[2] === hero.payload[2]]
            .join(' ')
    )")
                  .asString(),
              "true 1 two listed true");
}

}  // namespace
}  // namespace Platform::Js
