/*
 * Tests the table of callbacks that bundles fill in for the game. Access goes through
 * JsTool::ins(), which gives null unless there is a manager with a live environment. The table
 * itself is one per process and survives a change of environment, so the callbacks assigned by an
 * old bundle stay until they are replaced.
 */
#include "script_host/tool/js_tool.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "tests/script_host/script_host_test.h"

namespace ScriptHostTest {
namespace {

using Quorvel::JsTool;

using JsToolTest = ScriptHostTest;

// Runs without the fixture, which would create a manager.
TEST(JsToolWithoutManagerTest, GivesNothingWhenThereIsNoJsManager) {
    // Managers of earlier tests in the process must have cleared Ins when they were destroyed.
    ASSERT_FALSE(JsManager::Ins);
    EXPECT_EQ(JsTool::ins(), nullptr);
}

TEST_F(JsToolTest, DefaultsAnswerZeroOrNoTextAndReportsDoNothing) {
    EXPECT_EQ(JsTool::ins(), nullptr);  // a manager without environment
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    JsTool* tool = JsTool::ins();
    ASSERT_NE(tool, nullptr);

    EXPECT_EQ(tool->GetEmitterAttr(7, "coolDown"), 0.0f);
    EXPECT_EQ(tool->GetRoleAttr("moveSpeed"), 0.0f);
    EXPECT_EQ(tool->GetBuffAttr(2, "duration"), 0.0f);
    EXPECT_EQ(tool->GetFinalBulletAttr(7, 3, "atk"), 0.0f);
    EXPECT_EQ(tool->GetEmitterBulletModel(7), std::nullopt);
    // The reports are set and do nothing.
    for (const auto* report :
         {&tool->BuffRefresh, &tool->RemoveBuffEffect, &tool->AddSpecialEffect,
          &tool->RemoveSpecialEffect, &tool->AddGold, &tool->AddHp, &tool->AddHpPercent,
          &tool->AddExtraHp, &tool->DropRandHolyAnyWhere}) {
        ASSERT_TRUE(*report);
        (*report)(1);
    }
    for (const auto* report : {&tool->AddBuffEffect, &tool->AddSpecialEffectWithCount}) {
        ASSERT_TRUE(*report);
        (*report)(1, 2);
    }
    for (const auto* report : {&tool->EnemyDrop, &tool->DropRandHoly}) {
        ASSERT_TRUE(*report);
        (*report)(1, glm::vec3(1, 2, 0));
    }
}

TEST_F(JsToolTest, TheOneInstanceIsHiddenWhileThereIsNoEnvironmentAndKeepsItsCallbacks) {
    Module("Bundle.js", "");
    manager->CreateJSEnv();
    JsTool* tool = JsTool::ins();
    ASSERT_NE(tool, nullptr);
    // Kept so that the default can go back into the table, which outlives this test.
    auto defaultRoleAttr = tool->GetRoleAttr;
    tool->GetRoleAttr = Script<float(std::string)>("(attr) => attr === 'hp' ? 40 : 100");
    EXPECT_EQ(tool->GetRoleAttr("hp"), 40.0f);

    manager->Dispose();
    EXPECT_EQ(JsTool::ins(), nullptr);
    manager->CreateJSEnv();
    EXPECT_EQ(JsTool::ins(), tool);  // the same instance, with the previous bundle's callback
    EXPECT_EQ(tool->GetRoleAttr.id(), JsTool::ins()->GetRoleAttr.id());
    // The instance is still valid, but this callback belongs to the disposed environment and
    // throws when called.
    EXPECT_THROW(tool->GetRoleAttr("hp"), Platform::Js::ScriptError);  // until reassigned
    tool->GetRoleAttr = defaultRoleAttr;
}

}  // namespace
}  // namespace ScriptHostTest
