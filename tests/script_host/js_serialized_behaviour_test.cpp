/*
 * Tests the keyed entries that a JsBehaviour stores and the two ways to read them: as plain
 * values, and as the script objects of the components they refer to. OnAfterLoad builds the lookup
 * from the entry list, so the entries have to be in place before it runs. Script objects are made
 * on request and need an environment, so a test first sets up components and then starts the
 * scripts. The last test reads the same kind of entries from a scene document instead of building
 * them in code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/value_array.h"
#include "platform/serialize/documents.h"
#include "reflect/script_host/register.h"
#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Platform::Value;
using Platform::Js::ScriptObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class JsSerializedBehaviourTest : public ScriptHostTest {
  protected:
    // The empty bundle satisfies the creation, and clearing drops its "JsEnvInit", so that later
    // records come from component hooks alone.
    void StartScripts() {
        Module("Bundle.js", "");
        manager->CreateJSEnv();
        records.clear();
    }
    // An inactive holder of `moduleName` with the given entries, rebuilt as after a load.
    JsBehaviour* Holder(std::vector<JsSerializationSub> entries) {
        Platform::Entity* entity = world.CreateEntity("holder");
        // Deactivated before the component is added, so the holder's component never sits on an
        // active entity.
        entity->SetActive(false);
        auto* holder = entity->AddComponent<JsBehaviour>(
            [&](JsBehaviour& b) { b.serializations = std::move(entries); });
        // Builds the key lookup; the getters would not find entries added to the list after this
        // call.
        holder->OnAfterLoad();
        return holder;
    }
    // A script component of module `name` that has no script object yet.
    JsBehaviour* Unbound(const std::string& name) {
        Platform::Entity* entity = world.CreateEntity(name);
        return entity->AddComponent<JsBehaviour>([&](JsBehaviour& b) { b.moduleName = name; });
    }
    // Puts the value into `element`, the place for entries that are not arrays; array entries are
    // filled through AddItem instead.
    static JsSerializationSub Single(std::string key, std::string type, Value value) {
        JsSerializationSub sub(std::move(key), std::move(type));
        sub.element.obj = std::move(value);
        return sub;
    }
    // The value must be an array. A null item becomes the text "null", so a gap keeps its position
    // in the comparison.
    static std::vector<std::string> Names(const Value& array) {
        std::vector<std::string> names;
        for (const Value& item : Platform::AsValueArray(array)->items) {
            names.push_back(item.isNull() ? "null"
                                          : ScriptObject::FromValue(item).Get("name").asString());
        }
        return names;
    }
};

TEST_F(JsSerializedBehaviourTest, TheLastEntryOfAKeyWinsAndArraysKeepTheirOrder) {
    JsSerializationSub list("list", "int[]");
    list.AddItem(Value(1));
    list.AddItem(Value(2));
    // The item type is the entry type without its brackets: "int[]" gives "int".
    EXPECT_EQ(list.elements[0].type, "int");
    JsBehaviour* holder =
        Holder({Single("speed", "float", Value(1.5)), list, Single("speed", "float", Value(2.5))});
    // "speed" is listed as 1.5 and later as 2.5, and the later entry replaces the earlier one.
    // Module names in JsSettings work the other way round: there the first entry wins.
    EXPECT_EQ(holder->GetSerializationObject("speed"), Value(2.5));
    const Platform::ValueArray* items =
        Platform::AsValueArray(holder->GetSerializationObject("list"));
    ASSERT_NE(items, nullptr);
    EXPECT_THAT(items->items, ElementsAre(Value(1), Value(2)));
    EXPECT_TRUE(holder->GetSerializationObject("missing").isNull());
    // An entry whose type is not an array refuses further items.
    EXPECT_THROW(Single("speed", "float", Value(1)).AddItem(Value(2)), std::logic_error);
}

// "team" holds first, null and second. Initialisation walks it backwards, so second awakes before
// first, while the returned array keeps the stored order and the null.
TEST_F(JsSerializedBehaviourTest, ScriptObjectsOfStoredComponentsAreInitialisedLastToFirst) {
    JsBehaviour* first = Unbound("plain/first");
    JsBehaviour* second = Unbound("plain/second");
    JsSerializationSub team("team", "JsBehaviour[]");
    team.AddItem(Value(first));
    team.AddItem(Value());
    team.AddItem(Value(second));
    JsBehaviour* holder = Holder(
        {Single("leader", "JsBehaviour", Value(first)), team, Single("count", "int", Value(3))});
    // Asking too early gives null and does no lasting harm: the same component gets its script
    // object once an environment exists.
    EXPECT_TRUE(holder->GetSerializationJsObject("leader").isNull());  // no environment yet

    StartScripts();
    EXPECT_THAT(Names(holder->GetSerializationJsObject("team")),
                ElementsAre("plain/first", "null", "plain/second"));
    EXPECT_THAT(records, ElementsAre("plain/second awake", "plain/first awake"));
    // "leader" refers to a component that "team" has already initialised, so both entries lead to
    // the same script object.
    EXPECT_EQ(holder->GetSerializationJsObject("leader"), first->JsObject);
    // A single value that is no component gives null, just as a missing key does. An array is
    // stricter: a wrong item in it throws, as the mixed entry below shows.
    EXPECT_TRUE(holder->GetSerializationJsObject("count").isNull());
    EXPECT_TRUE(holder->GetSerializationJsObject("missing").isNull());

    JsSerializationSub mixed("mixed", "object[]");
    mixed.AddItem(Value(second));
    mixed.AddItem(Value("not a component"));
    JsBehaviour* other = Holder({mixed});
    try {
        other->GetSerializationJsObject("mixed");
        ADD_FAILURE() << "a text was taken for a script component";
    } catch (const std::invalid_argument& e) {
        // Positions count from 0, so the text is element 1.
        EXPECT_THAT(e.what(), HasSubstr("element 1"));
    }
}

// The entries as a scene document gives them: read through the registry, rebuilt after load.
TEST_F(JsSerializedBehaviourTest, ASceneDocumentFillsTheEntriesAndTheLookup) {
    Platform::Reflect::Registry registry;
    Platform::Reflect::Generated::script_host::RegisterGeneratedTypes(registry);
    // The reference "Squad/Scout" stands in the parent's fields, ahead of the child it names, so
    // it can be resolved only after the child exists. "speed" appears twice, with 1 and then 4, to
    // repeat the rule that the last entry wins.
    std::vector<Platform::Entity*> roots = Platform::Serialize::ReadScene(
        R"({"objects": [{"name": "Squad", "active": false, "components": [
            {"type": "JsBehaviour", "fields": {"moduleName": "plain/squad", "serializations": [
                {"key": "speed", "type": "float", "element": {"type": "float", "obj": 1}},
                {"key": "members", "type": "JsBehaviour[]", "elements": [
                    {"type": "JsBehaviour", "obj": {"$ref": "Squad/Scout", "component": "JsBehaviour"}}]},
                {"key": "speed", "type": "float", "element": {"type": "float", "obj": 4}}]}}],
            "children": [{"name": "Scout", "components": [
                {"type": "JsBehaviour", "fields": {"moduleName": "plain/scout"}}]}]}]})",
        world, world.activeScene(), registry, {"scenes/squad.json", nullptr});
    ASSERT_EQ(roots.size(), 1u);
    auto* squad = roots[0]->GetComponent<JsBehaviour>();
    ASSERT_NE(squad, nullptr);
    // The list keeps both "speed" entries; the duplicate disappears in the lookup alone.
    EXPECT_EQ(squad->serializations.size(), 3u);
    EXPECT_EQ(squad->GetSerializationObject("speed").asNumber(), 4);
    JsBehaviour* scout = roots[0]->transform().children()[0]->entity().GetComponent<JsBehaviour>();
    const Platform::ValueArray* members =
        Platform::AsValueArray(squad->GetSerializationObject("members"));
    ASSERT_NE(members, nullptr);
    // Compares with the component found by walking the hierarchy, so the reference must lead to
    // that very instance and not to a copy.
    EXPECT_THAT(members->items, ElementsAre(Value(scout)));
}

}  // namespace
}  // namespace ScriptHostTest
