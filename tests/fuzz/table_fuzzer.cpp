// One configuration table through Config::Init, with the other demo tables beside it. The
// input is the table's name on the first line ("cfg_buff"), then its JSON text.
#include <map>
#include <memory>
#include <vector>

#include "config/loader/config.h"
#include "platform/assets/text_asset.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The demo tables by name, read once.
const std::map<std::string, std::string>& DemoTables() {
    static const std::map<std::string, std::string> tables = [] {
        std::map<std::string, std::string> read;
        for (const auto& entry :
             std::filesystem::directory_iterator(Quorvel::Fuzz::DemoContent() / "tables")) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() == ".json" && path.stem().string().starts_with("cfg_")) {
                read[path.stem().string()] = Quorvel::Fuzz::ReadText(path);
            }
        }
        return read;
    }();
    return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quorvel::Fuzz::Setup();
    std::string_view input = Quorvel::Fuzz::Text(data, size);
    size_t newline = input.find('\n');
    if (newline == std::string_view::npos) {
        return 0;
    }
    std::string name(input.substr(0, newline));
    std::vector<std::unique_ptr<Platform::TextAsset>> assets;
    GamePlay::Setting::Config config;
    for (const auto& [table, text] : DemoTables()) {
        if (table != name) {
            assets.push_back(std::make_unique<Platform::TextAsset>(table, text));
            config.jsonAssets.emplace_back(assets.back().get());
        }
    }
    assets.push_back(
        std::make_unique<Platform::TextAsset>(name, std::string(input.substr(newline + 1))));
    config.jsonAssets.emplace_back(assets.back().get());
    Quorvel::Fuzz::Refusing([&] { config.Init(); });
    return 0;
}
