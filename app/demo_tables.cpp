#include "app/demo_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "config/loader/config.h"
#include "config/runtime/errors.h"
#include "platform/assets/text_asset.h"

namespace Quorvel::App {
namespace {

namespace fs = std::filesystem;

// The run's configuration asset and its table files: the battle's resources reload the tables
// from it (Config::ins) whenever a battle scene starts.
struct RunConfig {
    std::vector<std::unique_ptr<Platform::TextAsset>> files;
    GamePlay::Setting::Config config;
};

RunConfig& Held() {
    static RunConfig held;
    return held;
}

std::vector<fs::path> TableFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && path.extension() == ".json" &&
            path.stem().string().starts_with("cfg_")) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::optional<std::string> LoadContentTables(const std::filesystem::path& contentFolder) {
    fs::path folder = contentFolder / "tables";
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    RunConfig& held = Held();
    held.config.jsonAssets.clear();
    held.files.clear();
    for (const fs::path& path : TableFiles(folder)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            throw cfg::ConfigException(path.string() + ": cannot read the file");
        }
        held.files.push_back(
            std::make_unique<Platform::TextAsset>(path.stem().string(), text.str()));
        held.config.jsonAssets.emplace_back(held.files.back().get());
    }
    held.config.Init();
    GamePlay::Setting::Config::ins = Platform::Ref<GamePlay::Setting::Config>(&held.config);
    size_t records = 0;
    std::vector<std::shared_ptr<const cfg::Table>> all =
        GamePlay::Setting::Config::tables->AllTables();
    for (const auto& table : all) {
        records += table->RecordCount();
    }
    return fmt::format("quorvel: {} tables, {} records", all.size(), records);
}

}  // namespace Quorvel::App
