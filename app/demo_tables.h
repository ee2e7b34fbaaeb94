#pragma once

#include <optional>
#include <string>

#include "config/cfg/tables.h"

namespace Quorvel::App {

// "quorvel: 35 tables, N records" for `tables`.
std::string TablesSummary(const cfg::Tables& tables);

// Loads the configuration tables of the running scene through its settings lookup: the
// "config" entry of GlobalObjects' "settings" collector runs Config::Init on its jsonAssets,
// catalogue entries that the asset loader read from the content folder. Returns the summary
// line; nullopt when there is no GlobalObjects, no "settings" collector or no "config" entry.
// Fails as Config::Init does (cfg::ConfigException).
std::optional<std::string> LoadSceneTables();

// Start-up: after every completed scene load whose settings lookup has a "config" entry, loads
// the tables (LoadSceneTables) and logs the summary line, or the failure as an error. A scene
// that holds the config asset loaded before keeps the registry in force. Once per process.
void LoadTablesOnSceneLoads();

}  // namespace Quorvel::App
