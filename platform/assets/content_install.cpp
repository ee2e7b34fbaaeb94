/*
 * Links catalogue entries to files on disk, both to test whether an installed file has the listed
 * digest and to open a staged file for a new copy. Paths go through ContentFolder in either case,
 * and nothing here replaces an installed file.
 */
#include "platform/assets/content_install.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/printable.h"
#include "platform/crypto/digest.h"

namespace Platform {
namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool MatchesCatalog(const ContentFolder& folder, const CatalogEntry& entry) {
    std::optional<std::string> bytes = folder.ReadFile(entry.path);
    // Only the catalogue's digest is lowered, so the comparison relies on Sha256Hex giving
    // lower-case hex. An unreadable file counts as no match.
    return bytes && Sha256Hex(*bytes) == Lower(entry.sha256);
}

std::unique_ptr<StagedFile> StageEntry(const ContentFolder& folder, const CatalogEntry& entry,
                                       uint64_t maxBytes, std::string& why) {
    std::string reason;
    // Resolved before create_directories, so a refused path leaves no folders behind.
    std::optional<fs::path> target = folder.Resolve(entry.path, &reason);
    if (!target) {
        why = fmt::format("'{}': {}", Printable(entry.key), reason);
        return nullptr;
    }
    std::error_code error;
    fs::create_directories(target->parent_path(), error);
    // Creating the folders must not have led outside (a link among them).
    target = folder.Resolve(entry.path, &reason);
    if (error || !target) {
        why = fmt::format("'{}': cannot make the folder of '{}'", Printable(entry.key),
                          Printable(entry.path));
        return nullptr;
    }
    std::unique_ptr<StagedFile> staged = StagedFile::Create(*target, maxBytes, reason);
    if (!staged) {
        why = fmt::format("'{}': {}", Printable(entry.key), reason);
    }
    return staged;
}

}  // namespace Platform
