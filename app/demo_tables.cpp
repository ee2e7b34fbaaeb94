#include "app/demo_tables.h"

#include <fmt/format.h>

#include "config/loader/table_folder.h"

namespace Quorvel::App {

std::optional<std::string> LoadContentTables(const std::filesystem::path& contentFolder) {
    std::filesystem::path folder = contentFolder / "tables";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    std::shared_ptr<const cfg::Tables> tables = GamePlay::Setting::LoadTablesFromFolder(folder);
    size_t records = 0;
    std::vector<std::shared_ptr<const cfg::Table>> all = tables->AllTables();
    for (const auto& table : all) {
        records += table->RecordCount();
    }
    return fmt::format("quorvel: {} tables, {} records", all.size(), records);
}

}  // namespace Quorvel::App
