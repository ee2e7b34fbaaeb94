/*
 * Runs a one-use GraphReader over the document text and wraps the definition it builds in a named
 * asset; what the reader throws passes straight through, so Read never returns an asset without a
 * definition.
 */
#include "platform/graph/graph_asset.h"

#include "platform/graph/graph_definition.h"
#include "platform/graph/graph_reader.h"

namespace Platform::Graph {

std::unique_ptr<GraphAsset> GraphAsset::Read(std::string name, std::string_view text,
                                             std::string_view sourceName,
                                             const Reflect::Registry& registry) {
    auto asset = std::make_unique<GraphAsset>();
    asset->setName(std::move(name));
    asset->definition_ = GraphReader(std::string(sourceName), registry).Read(text);
    return asset;
}

}  // namespace Platform::Graph
