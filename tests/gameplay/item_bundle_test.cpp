/*
 * Lets a script work with dropped items through the hub and compares what it reports with the
 * native side's record of pick-ups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "item_world.h"
#include "platform/js/wrap/bind_registry.h"
#include "support/js_test_env.h"

namespace ItemTest {
namespace {

// A bundle author's view of the pick-ups: the drops in Env.items, the hub's attractor.
class ItemBundleTest : public ItemWorld {
  protected:
    void SetUp() override {
        ItemWorld::SetUp();
        // The base fixture is set up first, and the script environment gets its in-memory files
        // and type registry afterwards.
        js =
            std::make_unique<Platform::Js::Env>(std::make_unique<TestSupport::MemoryLoader>(files));
        Platform::Js::BindRegistry(*js, registry);
    }

    std::string Run(const std::string& text) { return js->Eval(text, "main.js").asString(); }

    std::shared_ptr<TestSupport::ScriptFiles> files = std::make_shared<TestSupport::ScriptFiles>();
    std::unique_ptr<Platform::Js::Env> js;
};

TEST_F(ItemBundleTest, AScriptReadsDropsAttractsAndTouches) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Drop(202, {10.0f + static_cast<float>(i), 0}), nullptr);
    }
    Tick();
    // Three gems are dropped. The second Touch finds the item already picked up and does nothing,
    // so two items and two gems remain and one pick-up is recorded.
    std::string result = Run(R"(
        const env = native.Quorvel.Env.ins;
        const attractor = env.collector;
        attractor.AttractAll();
        const first = env.items.get(0);
        const seen = [attractor.IsCollecting, attractor.collects.length, first.id, first.num];
        first.Touch();
        first.Touch();
        seen.push(env.items.length, env.gems);
        seen.join(',');
    )");
    EXPECT_EQ(result, "true,3,202,1,2,2");
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].id, 202);
}

}  // namespace
}  // namespace ItemTest
