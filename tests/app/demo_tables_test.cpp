#include "app/demo_tables.h"

#include <gtest/gtest.h>

#include "config/runtime/errors.h"

namespace Quorvel::App {
namespace {

TEST(DemoTables, SummarisesTheContentTables) {
    std::optional<std::string> summary =
        LoadContentTables(std::filesystem::path(QUORVEL_SOURCE_DIR) / "content/demo");
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->rfind("quorvel: 35 tables, ", 0), 0u) << *summary;
    EXPECT_FALSE(LoadContentTables(std::filesystem::path(QUORVEL_SOURCE_DIR) / "app"));
}

TEST(DemoTables, FolderWithoutEveryTableFails) {
    std::filesystem::path folder = ::testing::TempDir() + "quorvel_demo_tables";
    std::filesystem::create_directories(folder / "tables");
    EXPECT_THROW(LoadContentTables(folder), cfg::MissingKeyException);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorvel::App
