/*
 * Loads the assets a document names and tracks how many have arrived. Acquire checks the keys
 * against the catalogue and then asks the cache for each asset; the callbacks given to the cache
 * write into a shared Progress, which complete, fraction, error and assets read back. Release
 * swaps that Progress for a new one before giving the tokens back.
 */
#include "platform/assets/asset_dependencies.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace Platform {

std::optional<std::string> DependencySet::Acquire(AssetCache& cache, const Catalog& catalog,
                                                  const std::vector<std::string>& keys,
                                                  const std::string& owner,
                                                  const std::vector<std::string>& chain,
                                                  int priority) {
    std::vector<std::string> path = chain;
    path.push_back(owner);
    std::vector<const CatalogEntry*> entries;
    std::set<std::string> seen;
    for (const std::string& key : keys) {
        if (!seen.insert(key).second) {
            continue;
        }
        const CatalogEntry* entry = catalog.Find(key);
        if (!entry) {
            return fmt::format("'{}' depends on '{}', which is not in the catalogue", owner, key);
        }
        if (entry->kind == AssetKind::Scene) {
            return fmt::format("'{}' depends on the scene '{}'; a scene cannot be a dependency",
                               owner, key);
        }
        // The owner ends the path, so with chain [A] and owner B, a key A is refused as A -> B ->
        // A, and B naming itself as B -> B.
        if (std::find(path.begin(), path.end(), key) != path.end()) {
            return fmt::format("dependency cycle: {} -> {}", fmt::join(path, " -> "), key);
        }
        entries.push_back(entry);
    }
    // References are taken only after all keys passed the checks above, so an early return leaves
    // nothing to give back.
    for (const CatalogEntry* entry : entries) {
        std::weak_ptr<Progress> weak = progress_;
        std::string key = entry->key;
        tokens_.push_back(cache.Acquire(
            *entry, priority, path, [weak, key](Object* asset, const std::string& error) {
                std::shared_ptr<Progress> progress = weak.lock();
                if (!progress) {
                    return;
                }
                if (!asset) {
                    // The first failure is kept. A failed dependency does not raise loaded, so
                    // complete() stays false and the caller has to look at error() as well.
                    if (progress->error.empty()) {
                        progress->error = fmt::format("dependency '{}': {}", key, error);
                    }
                    return;
                }
                progress->assets[key] = Ref<Object>(asset);
                ++progress->loaded;
            }));
    }
    return std::nullopt;
}

bool DependencySet::complete() const {
    return progress_->loaded == tokens_.size();
}

float DependencySet::fraction() const {
    return tokens_.empty()
               ? 1.0f
               : static_cast<float>(progress_->loaded) / static_cast<float>(tokens_.size());
}

void DependencySet::Release(AssetCache& cache) {
    std::vector<EntryToken> tokens = std::move(tokens_);
    tokens_.clear();
    // A waiter of a released dependency must not count any more.
    progress_ = std::make_shared<Progress>();
    for (const EntryToken& token : tokens) {
        cache.Release(token);
    }
}

}  // namespace Platform
