#include "platform/assets/content_install.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/crypto/digest.h"

namespace Platform {
namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Creates `path` (never an existing file or link) and writes `bytes` to it.
bool WriteNewFile(const fs::path& path, std::string_view bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wbx"), &std::fclose);
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fclose(file.release()) == 0 && written;
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

fs::path TemporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() /
           fmt::format(".{}.{}.download", target.filename().string(), ++counter);
}

}  // namespace

bool MatchesCatalog(const ContentFolder& folder, const CatalogEntry& entry) {
    std::optional<std::string> bytes = folder.ReadFile(entry.path);
    return bytes && Sha256Hex(*bytes) == Lower(entry.sha256);
}

std::optional<std::string> InstallVerified(const ContentFolder& folder, const CatalogEntry& entry,
                                           std::string_view bytes) {
    std::string expected = Lower(entry.sha256);
    std::string actual = Sha256Hex(bytes);
    if (actual != expected) {
        return fmt::format("'{}': SHA-256 mismatch (the catalogue has {}, the download is {})",
                           entry.key, expected, actual);
    }
    std::optional<fs::path> target = folder.Resolve(entry.path);
    if (!target) {
        return fmt::format("'{}': the path '{}' leaves the content folder", entry.key, entry.path);
    }
    std::error_code error;
    fs::create_directories(target->parent_path(), error);
    // Creating the folders must not have led outside (a link among them).
    target = folder.Resolve(entry.path);
    if (error || !target) {
        return fmt::format("'{}': cannot make the folder of '{}'", entry.key, entry.path);
    }
    fs::path temporary = TemporaryBeside(*target);
    if (!WriteNewFile(temporary, bytes)) {
        fs::remove(temporary, error);
        return fmt::format("'{}': cannot write '{}'", entry.key, temporary.string());
    }
    std::optional<std::string> written = ReadAll(temporary);
    if (!written || Sha256Hex(*written) != expected) {
        fs::remove(temporary, error);
        return fmt::format("'{}': the written file does not match its SHA-256", entry.key);
    }
    fs::rename(temporary, *target, error);
    if (error) {
        fs::remove(temporary, error);
        return fmt::format("'{}': cannot replace '{}': {}", entry.key, entry.path, error.message());
    }
    return std::nullopt;
}

}  // namespace Platform
