#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/assets/content_staging.h"

namespace Platform {

// True when the folder's file of `entry` exists and matches the catalogue's SHA-256.
bool MatchesCatalog(const ContentFolder& folder, const CatalogEntry& entry);

// A staged file for `entry` beside its place in the folder (the folders on the way made as
// needed), bounded to `maxBytes`; nullptr, with the reason in `why`, when the path leaves the
// folder or the file cannot be created.
std::unique_ptr<StagedFile> StageEntry(const ContentFolder& folder, const CatalogEntry& entry,
                                       uint64_t maxBytes, std::string& why);

}  // namespace Platform
