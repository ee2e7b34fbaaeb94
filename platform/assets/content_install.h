#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"

namespace Platform {

// True when the folder's file of `entry` exists and matches the catalogue's SHA-256.
bool MatchesCatalog(const ContentFolder& folder, const CatalogEntry& entry);

// Replaces the folder's file of `entry` with `bytes` once they match the catalogue's SHA-256:
// writes a temporary file beside it, checks the written file's digest, then renames it over
// the old one. Returns the reason when anything fails; the old file is then untouched.
std::optional<std::string> InstallVerified(const ContentFolder& folder, const CatalogEntry& entry,
                                           std::string_view bytes);

}  // namespace Platform
