/*
 * Loads a registry straight from a folder by wrapping the files in temporary text assets and a
 * temporary `Config`. Since `Init` installs into the static `Config::tables`, a call also replaces
 * the registry that the rest of the program reads.
 */
#include "config/loader/table_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/loader/config.h"
#include "config/runtime/errors.h"

namespace GamePlay::Setting {

namespace fs = std::filesystem;

std::shared_ptr<const cfg::Tables> LoadTablesFromFolder(const fs::path& tablesFolder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(tablesFolder, error)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && path.extension() == ".json" &&
            path.stem().string().starts_with("cfg_")) {
            files.push_back(path);
        }
    }
    if (error) {
        throw cfg::ConfigException(tablesFolder.string() +
                                   ": cannot list the folder: " + error.message());
    }
    // Makes the load order, and so which error comes first, independent of the order in which the
    // folder is listed.
    std::sort(files.begin(), files.end());

    // Owns the assets that `jsonAssets` refers to, so it must live until `Init` returns.
    std::vector<std::unique_ptr<Platform::TextAsset>> assets;
    Config config;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            throw cfg::ConfigException(path.string() + ": cannot read the file");
        }
        assets.push_back(std::make_unique<Platform::TextAsset>(path.stem().string(), text.str()));
        config.jsonAssets.emplace_back(assets.back().get());
    }
    config.Init();
    return Config::tables;
}

}  // namespace GamePlay::Setting
