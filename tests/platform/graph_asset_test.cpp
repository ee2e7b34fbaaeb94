/*
 * Loads graphs through the asset loader from a temporary content folder and checks the handle that
 * comes back. SetUp writes one valid and one faulty graph document with a catalogue that lists
 * both, then initializes the loader. A test starts a load by catalogue key and ticks the world
 * until the handle leaves Loading. The faulty document does not disturb initialization; it fails
 * when its own entry is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "graph_harness.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/graph/graph_definition.h"
#include "platform/reflect/process_registry.h"
#include "reflect/graph_fixture/register.h"
#include "support/temp_content.h"

namespace GraphTests {
namespace {

using Platform::AssetHandle;
using Platform::AssetStatus;
using Platform::Graph::GraphAsset;

// Graphs as catalogue entries of kind "graph", read when they load.
class GraphAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The documents name Fixture::Gauge, so the type has to be registered before either of
        // them loads.
        Platform::Reflect::Generated::graph_fixture::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        content.Write("graphs/good.json", R"({
          "units": [{"id": "start", "unit": "OnStart"},
                    {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit",
                     "arguments": 0}],
          "flow": [["start.trigger", "hit.enter"]]
        })");
        content.Write("graphs/bad.json", R"({
          "units": [{"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Explode"}]
        })");
        content.WriteCatalog({{"Graphs/Good", "graph", "graphs/good.json"},
                              {"Graphs/Bad", "graph", "graphs/bad.json"}});
        Platform::OperationHandle init =
            loader.Initialize(Platform::ContentFolder(content.content()));
        // The check below expects initialization to be complete after this single frame.
        world.Tick(0.016f);
        ASSERT_EQ(init.status(), AssetStatus::Succeeded) << init.error();
    }
    template <class T>
    void Settle(const AssetHandle<T>& handle) {
        // Gives up after ten frames, so a load that never finishes fails the test's status check
        // and does not hang the run.
        for (int i = 0; i < 10 && handle.status() == AssetStatus::Loading; ++i) {
            world.Tick(0.016f);
        }
    }

    Platform::World world;
    // Initialized from world, which therefore has to stay declared above it.
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    TestSupport::TempContent content;
};

TEST_F(GraphAssetTest, AGraphEntryLoadsAsAGraphAssetNamedAfterItsFile) {
    AssetHandle<GraphAsset> handle = loader.LoadAsset<GraphAsset>("Graphs/Good");
    Settle(handle);
    ASSERT_EQ(handle.status(), AssetStatus::Succeeded) << handle.error();
    EXPECT_EQ(handle.result()->name(), "good");
    EXPECT_EQ(handle.result()->definition()->units.size(), 2u);
    // onStart holds indices into units; the OnStart unit comes first in the document, hence 0.
    EXPECT_EQ(handle.result()->definition()->onStart, std::vector<int>{0});
}

TEST_F(GraphAssetTest, AGraphNamingAnUnknownOperationFailsItsLoadWithTheNames) {
    AssetHandle<GraphAsset> handle = loader.LoadAsset<GraphAsset>("Graphs/Bad");
    Settle(handle);
    ASSERT_EQ(handle.status(), AssetStatus::Failed);
    EXPECT_EQ(handle.error(),
              "'Graphs/Bad' (graphs/bad.json): unit 'hit' (Invoke): unknown "
              "operation 'Explode' of Fixture::Gauge");
}

TEST_F(GraphAssetTest, AGraphIsNoOtherKindOfAsset) {
    // The entry itself is valid, so the requested type is what makes this load fail.
    AssetHandle<Platform::TextAsset> handle = loader.LoadAsset<Platform::TextAsset>("Graphs/Good");
    Settle(handle);
    EXPECT_EQ(handle.status(), AssetStatus::Failed);
}

}  // namespace
}  // namespace GraphTests
