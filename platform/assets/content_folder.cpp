#include "platform/assets/content_folder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Platform {

namespace fs = std::filesystem;

ContentFolder::ContentFolder(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        throw std::runtime_error("content folder '" + root.string() + "' not found");
    }
    root_ = fs::canonical(root, error);
    if (error) {
        throw std::runtime_error("content folder '" + root.string() + "': " + error.message());
    }
}

bool ContentFolder::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) {
        return false;
    }
    fs::path path(relativePath);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    for (const fs::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> ContentFolder::Resolve(std::string_view relativePath) const {
    if (!IsSafeRelativePath(relativePath)) {
        return std::nullopt;
    }
    std::error_code error;
    fs::path full = fs::weakly_canonical(root_ / fs::path(relativePath), error);
    if (error) {
        return std::nullopt;
    }
    // A symbolic link inside the folder may still point elsewhere.
    auto [rootEnd, fullIt] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
    if (rootEnd != root_.end()) {
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> ContentFolder::ReadFile(std::string_view relativePath) const {
    std::optional<fs::path> full = Resolve(relativePath);
    if (!full) {
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace Platform
