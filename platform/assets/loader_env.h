#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/assets/catalog.h"
#include "platform/assets/content_folder.h"
#include "platform/assets/document_reader.h"
#include "platform/core/world.h"

namespace Platform {

// What the parts of the asset loader share: the world, the content folder, its catalogue
// and the document reader. Internal to the loader.
struct LoaderEnv {
    explicit LoaderEnv(World& w) : world(w) {}

    World& world;
    std::optional<ContentFolder> folder;
    std::optional<Catalog> catalog;
    std::unique_ptr<DocumentReader> reader;
    uint64_t nextSequence = 1;

    int64_t frame() const { return world.time().frameCount(); }
    // Work queued in frame `queued` is due from the next frame on.
    bool Due(int64_t queued) const { return frame() > queued; }
};

// One step of loader work that is due this frame; steps run by priority, higher first, then
// in the order they were asked for.
struct WorkItem {
    int priority = 0;
    uint64_t sequence = 0;
    std::function<void()> run;
};

}  // namespace Platform
