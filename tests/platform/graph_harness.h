/*
 * Reads graph documents against the registry of the fixture types and runs them on machines in a
 * test world. Run reads its document through Load, which keeps the asset in the fixture, and adds
 * a machine that points to it; Tick then advances the frames in which the graph runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/reflect/registry.h"
#include "reflect/graph_fixture/register.h"
#include "support/lasting_registry.h"

namespace GraphTests {

inline const Platform::Reflect::Registry& Types() {
    return TestSupport::LastingRegistry<
        &Platform::Reflect::Generated::graph_fixture::RegisterGeneratedTypes>();
}

// A world with one object, "Hero", on which graphs run.
class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        hero = world.CreateEntity("Hero");
    }

    // Reads a graph document (throws what the reader throws).
    Platform::Graph::GraphAsset& Load(std::string_view json, std::string name = "TestGraph") {
        // The name is passed on twice; it also leads the error messages that tests compare.
        assets.push_back(Platform::Graph::GraphAsset::Read(name, json, name, Types()));
        return *assets.back();
    }
    // Adds a machine running `json` to `entity` (the hero by default).
    Platform::Graph::GraphMachine* Run(std::string_view json, Platform::Entity* entity = nullptr) {
        Platform::Graph::GraphAsset& asset = Load(json);
        return (entity ? entity : hero)
            ->AddComponent<Platform::Graph::GraphMachine>(
                [&](Platform::Graph::GraphMachine& machine) { machine.graph = &asset; });
    }
    void Tick(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(dt);
        }
    }

    // Declared before world, so it is constructed first and outlives it.
    Platform::LogCapture log;
    Platform::World world;
    Platform::Entity* hero = nullptr;
    // Owns the assets. Machines hold plain pointers to them, which stay valid when the vector
    // grows because only the unique_ptrs move.
    std::vector<std::unique_ptr<Platform::Graph::GraphAsset>> assets;
};

}  // namespace GraphTests
