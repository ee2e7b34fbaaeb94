/*
 * Looks up types of the common layer by script name and checks that properties, static fields,
 * operations and enum members are registered as the right kind.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/reflect/registry.h"
#include "reflect/common/register.h"

// What scripts reach of the joystick, the keyboard direction, the animation and UI components.
namespace Platform::Reflect {
namespace {

class StageSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { Generated::common::RegisterGeneratedTypes(registry); }
    // Reports an unknown name, then returns an empty TypeInfo so that callers can go on searching
    // it without a null check. ASSERT_NE cannot be used here, since it needs a function that
    // returns void.
    const TypeInfo& Type(std::string_view scriptName) {
        const TypeInfo* type = registry.FindByScriptName(scriptName);
        EXPECT_NE(type, nullptr) << scriptName;
        static const TypeInfo none;
        return type ? *type : none;
    }
    Registry registry;
};

TEST_F(StageSurfaceTest, PropertiesReadAsPropertiesAndStaticsAsStatics) {
    struct Case {
        const char* type;
        const char* property;
        // A writable property must have a setter, and one that is not writable must have none.
        bool writable;
    };
    for (Case c : {Case{"Joystick", "SpeedRate", false}, Case{"Joystick", "Direction", false},
                   Case{"Joystick", "HandleRange", true}, Case{"Joystick", "AxisOptions", true},
                   Case{"DynamicJoystick", "MoveThreshold", true},
                   Case{"VariableJoystick", "JoyStickPos", true},
                   Case{"Common.Animation.SequencePlay", "index", true},
                   Case{"Common.UI.ProgressGrid", "val", true},
                   Case{"Common.UI.TextSpacing.Line", "VertexCount", false}}) {
        // The cases share the same assertion lines, so the trace tells which one failed.
        SCOPED_TRACE(std::string(c.type) + "." + c.property);
        const Property* property = Type(c.type).FindProperty(c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->set != nullptr, c.writable);
    }
    // The fields keyDirs and readKeys are static while direction belongs to an instance, so they
    // are found through different lookups.
    const TypeInfo& keys = Type("Common.Func.KeyboardDirController");
    EXPECT_NE(keys.FindStaticField("keyDirs"), nullptr);
    EXPECT_NE(keys.FindStaticField("readKeys"), nullptr);
    EXPECT_NE(keys.FindField("direction"), nullptr);
    EXPECT_NE(Type("Common.UI.Button.EventTriggerListener").FindStaticOperation("Get"), nullptr);
    EXPECT_NE(Type("JoystickType").FindEnumMember("Dynamic"), nullptr);
}

}  // namespace
}  // namespace Platform::Reflect
