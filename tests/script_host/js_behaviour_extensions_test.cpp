/*
 * Checks the free functions that add script components to an entity and search for them with a
 * script predicate. The root carries three components and its child one, all attached before the
 * environment exists, so a lookup first has to bind each component it visits. The "awake" records
 * therefore show which components were visited and in what order: last attached first, and
 * descendants before the entity itself.
 */
#include "script_host/components/js_behaviour_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::Value;
using Platform::Js::ScriptObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Script components made before the environment, so the lookups' Init is what binds them;
// module names ending in "+" pass the predicate.
class JsBehaviourExtensionsTest : public ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        root = world.CreateEntity("root");
        child = world.CreateEntity("child", root);
        // The middle name lacks the "+", so a lookup has to pass over one component between two
        // that match.
        for (const char* name : {"plain/a+", "plain/b", "plain/c+"}) {
            Attach(*root, name);
        }
        Attach(*child, "plain/d+");
        Module("Bundle.js", "");
        manager->CreateJSEnv();
        // The predicate is a script function, so it can be made only once the environment exists.
        // The records are cleared last to drop what start-up wrote.
        passes = Script<bool(Value)>("(object) => object.name.endsWith('+')");
        records.clear();
    }
    static void Attach(Platform::Entity& entity, const std::string& name) {
        entity.AddComponent<JsBehaviour>([&](JsBehaviour& b) { b.moduleName = name; });
    }
    static std::string NameOf(const Value& object) {
        return object.isNull() ? "null" : ScriptObject::FromValue(object).Get("name").asString();
    }
    static std::vector<std::string> NamesOf(const std::optional<std::vector<Value>>& objects) {
        std::vector<std::string> names;
        // value() throws on an empty optional, so a missing list fails the test instead of passing
        // as an empty one.
        for (const Value& object : objects.value()) {
            names.push_back(NameOf(object));
        }
        return names;
    }

    Platform::Entity* root = nullptr;
    Platform::Entity* child = nullptr;
    Platform::Function<bool(Value)> passes;
};

TEST_F(JsBehaviourExtensionsTest, TheSingleLookupReturnsTheLastPassingComponent) {
    EXPECT_EQ(NameOf(GetJsComponent(*root, passes)), "plain/c+");
    EXPECT_THAT(records, ElementsAre("plain/c+ awake"));  // visiting stopped at the first pass
    // Both "plain/d+" and "plain/c+" pass; the child's wins because descendants are visited first.
    EXPECT_EQ(NameOf(GetJsComponentInChildren(*root, passes, false)), "plain/d+");
    EXPECT_EQ(NameOf(GetJsComponent(*child, Script<bool(Value)>("() => false"))), "null");
}

TEST_F(JsBehaviourExtensionsTest, ThePluralLookupsCollectInVisitingOrder) {
    EXPECT_THAT(NamesOf(GetJsComponents(*root, passes)), ElementsAre("plain/c+", "plain/a+"));
    // "plain/b" fails the predicate but is still bound and awakened, since the predicate needs its
    // script object to read the name.
    EXPECT_THAT(records, ElementsAre("plain/c+ awake", "plain/b awake", "plain/a+ awake"));
    EXPECT_THAT(NamesOf(GetJsComponentsInChildren(*root, passes, false)),
                ElementsAre("plain/d+", "plain/c+", "plain/a+"));
    // An empty list means that components exist and none passed. An entity without any script
    // component gives no list at all, as the bare one below shows.
    EXPECT_THAT(GetJsComponents(*root, Script<bool(Value)>("() => false")).value(), IsEmpty());

    Platform::Entity* bare = world.CreateEntity("bare");
    EXPECT_EQ(GetJsComponents(*bare, passes), std::nullopt);
    EXPECT_EQ(GetJsComponentsInChildren(*bare, passes, true), std::nullopt);
}

TEST_F(JsBehaviourExtensionsTest, InactiveDescendantsAreSearchedOnlyWhenAsked) {
    // The child's component was created while its entity was active; only the search flag decides
    // whether it is found now.
    child->SetActive(false);
    EXPECT_THAT(NamesOf(GetJsComponentsInChildren(*root, passes, false)),
                ElementsAre("plain/c+", "plain/a+"));
    EXPECT_THAT(NamesOf(GetJsComponentsInChildren(*root, passes, true)),
                ElementsAre("plain/d+", "plain/c+", "plain/a+"));
}

TEST_F(JsBehaviourExtensionsTest, AddingAScriptComponentReturnsItsScriptObject) {
    Value added = AddJsComponent(*child, "plain/e+");
    EXPECT_EQ(NameOf(added), "plain/e+");
    EXPECT_THAT(records, ElementsAre("plain/e+ awake"));
    // "plain/d+" on the same entity passes too, but the new component was attached later and is
    // met first.
    EXPECT_EQ(GetJsComponent(*child, passes), added);
}

}  // namespace
}  // namespace ScriptHostTest
