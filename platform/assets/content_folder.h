#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The folder a game's content lives in. Every file the system reads from it goes through
// `Resolve`, which refuses any path that would leave the folder (absolute paths, "..",
// symbolic links pointing outside).
class ContentFolder {
  public:
    // Throws std::runtime_error when `root` is not a directory.
    explicit ContentFolder(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    // The file's full path, or nullopt when `relativePath` is unsafe or leaves the folder.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;
    // The whole file; nullopt when the path is refused or the file cannot be read.
    std::optional<std::string> ReadFile(std::string_view relativePath) const;
    // True when `relativePath` stays inside the folder (the file need not exist).
    static bool IsSafeRelativePath(std::string_view relativePath);

  private:
    std::filesystem::path root_;
};

}  // namespace Platform
