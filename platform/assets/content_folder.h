#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The folder a game's content lives in. Every file the system reads from it goes through
// `Resolve`, which refuses any path that would leave the folder (absolute paths, "..",
// symbolic links pointing outside), and `Read`, which reads regular files only.
class ContentFolder {
  public:
    // Throws std::runtime_error when `root` is not a directory.
    explicit ContentFolder(const std::filesystem::path& root);

    // A file's bytes, or why they could not be read.
    struct ReadResult {
        std::optional<std::string> bytes;
        std::string error;  // names the path (control bytes escaped); empty when read
        explicit operator bool() const { return bytes.has_value(); }
    };

    const std::filesystem::path& root() const { return root_; }
    // The file's full path (symbolic links followed), or nullopt when `relativePath` is unsafe,
    // leaves the folder or runs into a loop of links; `why`, when given, then says which.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath,
                                                 std::string* why = nullptr) const;
    // The whole file. Only a regular file is read: a folder, a named pipe, a device or a
    // socket is refused at once (never waited on), as are the paths Resolve refuses.
    ReadResult Read(std::string_view relativePath) const;
    // Read's bytes; nullopt when it failed.
    std::optional<std::string> ReadFile(std::string_view relativePath) const;
    // True when `relativePath` stays inside the folder (the file need not exist).
    static bool IsSafeRelativePath(std::string_view relativePath);

  private:
    std::filesystem::path root_;
};

}  // namespace Platform
