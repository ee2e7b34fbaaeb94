#include "gameplay/js/delegate_bridge.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "common/event/global_event.h"
#include "platform/core/delegate.h"
#include "platform/core/log.h"
#include "platform/js/env_value.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/js/wrap/delegate_shapes.h"
#include "platform/reflect/registry.h"
#include "support/js_test_env.h"

namespace GamePlay::Js {
namespace {

class DelegateBridgeTest : public TestSupport::JsTest {
  protected:
    void SetUp() override {
        JsTest::SetUp();
        Platform::Js::BindRegistry(*env, registry);
    }

    Platform::Reflect::Registry registry;
};

TEST_F(DelegateBridgeTest, EveryAnnouncedEnvironmentGetsTheShapesInTheirOrder) {
    DelegateBridge::Initialize();
    Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Js::EnvValue(*env));

    std::vector<std::type_index> shapes = Platform::Js::RegisteredDelegateShapes(*env);
    ASSERT_EQ(shapes.size(), 20u);
    EXPECT_EQ(shapes.front(), typeid(Platform::Function<void(int)>));
    EXPECT_EQ(shapes[10], typeid(Platform::Function<void(int, glm::vec3)>));
    EXPECT_EQ(shapes[12], typeid(Platform::Function<std::optional<std::string>(int)>));
    EXPECT_EQ(shapes.back(), typeid(Platform::Function<float(int, int, std::string)>));

    Platform::LogCapture log;
    Common::Event::GlobalEvent::JsEnvInit->Trigger(Platform::Value("not an environment"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace GamePlay::Js
