/*
 * Checks that the names scripts rely on are in the reflection registry. The generated registration
 * fills a fresh registry for each test, and the tests look up types, fields and operations in it
 * without creating a world or a script environment. Renaming or dropping a registered member makes
 * these checks fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/entity.h"
#include "platform/reflect/registry.h"
#include "reflect/script_host/register.h"

// What scripts reach of the script host through the registry.
namespace {

class ScriptSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Reflect::Generated::script_host::RegisterGeneratedTypes(registry);
    }
    // The name must be registered, since the result is a reference to the entry found. EXPECT is
    // used because ASSERT returns without a value, which this return type does not allow.
    const Platform::Reflect::TypeInfo& Type(const char* scriptName) {
        const Platform::Reflect::TypeInfo* type = registry.FindByScriptName(scriptName);
        EXPECT_NE(type, nullptr) << scriptName;
        return *type;
    }

    Platform::Reflect::Registry registry;
};

TEST_F(ScriptSurfaceTest, StaticsCallbackFieldsAndOperationsAreReachable) {
    const auto& manager = Type("JsManager");
    EXPECT_NE(manager.FindStaticField("Ins"), nullptr);
    for (const char* field : {"JsOnInitDone", "JsOnUpdate", "JsOnLateUpdate", "JsOnFixedUpdate",
                              "JsOnApplicationQuit", "JsOnDispose", "JsSettings"}) {
        EXPECT_NE(manager.FindField(field), nullptr) << field;
    }
    EXPECT_NE(manager.FindOperation("CreateJSEnv"), nullptr);
    EXPECT_NE(manager.FindOperation("Dispose"), nullptr);

    const auto& tool = Type("Quorvel.JsTool");
    const Platform::Reflect::Property* ins = tool.FindStaticProperty("ins");
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(ins->set, nullptr);  // read-only
    // One field for each callback of the table: 5 getters, 9 reports with one argument, 2 with
    // two, and 2 with a position make 18. A new callback changes this number.
    EXPECT_EQ(tool.fields.size(), 18u);
    // Scripts cannot construct a second table; they get the existing one through `ins`.
    EXPECT_TRUE(tool.constructors.empty());

    EXPECT_NE(Type("JsComponentsTool").FindStaticField("GenModuleInit"), nullptr);
    EXPECT_EQ(Type("JsBehaviour").FindOperation("Init")->overloads.size(), 2u);
    // A nested type is registered under its outer type's name, joined with a dot.
    EXPECT_NE(Type("JsSettings.jsFile").FindField("asset"), nullptr);
    EXPECT_NE(Type("GamePlay.Js.Boot").FindStaticOperation("Initialize"), nullptr);
}

TEST_F(ScriptSurfaceTest, ScriptComponentLookupsAreOperationsOfSceneObjects) {
    // Looked up by its C++ type instead of a script name. The operations are extensions,
    // registered for Entity from outside, so FindExtension is needed to find them.
    const Platform::Reflect::TypeInfo* entity = registry.Find(typeid(Platform::Entity));
    ASSERT_NE(entity, nullptr);
    for (const char* name : {"AddJsComponent", "GetJsComponent", "GetJsComponentInChildren",
                             "GetJsComponents", "GetJsComponentsInChildren"}) {
        EXPECT_NE(registry.FindExtension(*entity, name), nullptr) << name;
    }
}

}  // namespace
