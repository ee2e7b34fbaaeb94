#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Quorvel::App {

// Loads the configuration tables of `contentFolder`/tables and returns the summary line
// "quorvel: 35 tables, N records"; nullopt when the content folder has no tables folder. The
// tables stay as the run's configuration asset (Config::ins), which battle scenes reload.
// Fails with cfg::ConfigException when the tables do not load.
std::optional<std::string> LoadContentTables(const std::filesystem::path& contentFolder);

}  // namespace Quorvel::App
