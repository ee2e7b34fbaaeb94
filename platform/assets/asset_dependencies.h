#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_cache.h"
#include "platform/core/ref.h"

namespace Platform {

// The assets one document (settings, template or scene) names, loaded before it is read and
// held while what was read from it lives. Internal to the asset loader.
class DependencySet {
  public:
    // Takes one reference on each distinct key. `chain` holds the documents that led to
    // `owner`. Returns the reason, holding nothing, when a key is not in the catalogue, names a
    // scene or would close a cycle.
    std::optional<std::string> Acquire(AssetCache& cache, const Catalog& catalog,
                                       const std::vector<std::string>& keys,
                                       const std::string& owner,
                                       const std::vector<std::string>& chain, int priority);
    // Every dependency loaded.
    bool complete() const;
    // The first dependency failure; empty while none failed.
    const std::string& error() const { return progress_->error; }
    // Loaded dependencies out of all; 1 when there are none.
    float fraction() const;
    size_t size() const { return tokens_.size(); }
    // The loaded assets by key, for the document's context.
    const std::map<std::string, Ref<Object>>& assets() const { return progress_->assets; }
    // Drops every reference; safe to call twice.
    void Release(AssetCache& cache);

  private:
    struct Progress {
        size_t loaded = 0;
        std::string error;
        std::map<std::string, Ref<Object>> assets;
    };

    std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
    std::vector<EntryToken> tokens_;
};

}  // namespace Platform
