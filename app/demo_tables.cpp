/*
 * Loads the configuration tables that the running scene refers to and describes them in one line.
 * A listener on completed scene loads finds the config asset through the global settings lookup,
 * skips it if its tables are already in force, and otherwise initialises it and logs the result.
 * The asset loaded last is remembered for the whole process.
 */
#include "app/demo_tables.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <vector>

#include "common/event/global_event.h"
#include "common/global_objects/global_objects.h"
#include "config/loader/config.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace Quorvel::App {
namespace {

// The config asset of the scene's settings lookup, or nothing.
GamePlay::Setting::Config* SceneConfig() {
    GamePlay::Func::GlobalObjects* global = GamePlay::Func::GlobalObjects::ins();
    // Each step of the lookup may come back null, and a null passes through as "no config" without
    // being dereferenced.
    Common::Func::ObjectCollectorAsset* settings = global ? global->Get("settings") : nullptr;
    return settings ? settings->GetObj<GamePlay::Setting::Config>("config") : nullptr;
}

}  // namespace

std::string TablesSummary(const cfg::Tables& tables) {
    size_t records = 0;
    std::vector<std::shared_ptr<const cfg::Table>> all = tables.AllTables();
    for (const auto& table : all) {
        records += table->RecordCount();
    }
    return fmt::format("quorvel: {} tables, {} records", all.size(), records);
}

std::optional<std::string> LoadSceneTables() {
    GamePlay::Setting::Config* config = SceneConfig();
    if (!config) {
        return std::nullopt;
    }
    config->Init();
    // tables is filled by Init, so it may be dereferenced only after that call; an exception from
    // Init leaves before this line.
    return TablesSummary(*GamePlay::Setting::Config::tables);
}

void LoadTablesOnSceneLoads() {
    // Static storage lets the captureless listener below use it after this function has returned.
    static Platform::Ref<GamePlay::Setting::Config> loadedFrom;
    Common::Event::GlobalEvent::SceneLoadComplete->AddListener([](std::string) {
        GamePlay::Setting::Config* config = SceneConfig();
        // Both conditions are needed: the same asset with no tables in force must load again.
        if (!config || (loadedFrom.get() == config && GamePlay::Setting::Config::tables)) {
            return;
        }
        try {
            std::optional<std::string> summary = LoadSceneTables();
            // Set only after a load that did not throw, so a failed asset is not remembered and is
            // tried again at the next scene load that has it.
            loadedFrom = Platform::Ref<GamePlay::Setting::Config>(config);
            Platform::Log::Info(*summary);
        } catch (const std::exception& error) {
            Platform::Log::ErrorF("quorvel: the configuration tables do not load: {}",
                                  error.what());
        }
    });
}

}  // namespace Quorvel::App
