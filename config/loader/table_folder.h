#pragma once

#include <filesystem>
#include <memory>

#include "config/cfg/tables.h"

namespace GamePlay::Setting {

// Reads every cfg_*.json file of `tablesFolder` as a text asset named after the file's stem,
// runs Config::Init on them and returns the registry it installed. Fails with
// cfg::ConfigException when a file cannot be read or the load fails.
std::shared_ptr<const cfg::Tables> LoadTablesFromFolder(const std::filesystem::path& tablesFolder);

}  // namespace GamePlay::Setting
