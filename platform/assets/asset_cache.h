#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset_request.h"
#include "platform/assets/catalog.h"
#include "platform/assets/loader_env.h"

namespace Platform {

// One reference to one cache entry. Internal to the asset loader.
struct EntryToken {
    std::string key;
    uint64_t id = 0;
};

// Runs once, in a later Update, with the loaded asset, or with nullptr and the reason.
using EntryWaiter = std::function<void(Object* asset, const std::string& error)>;

// The loaded and loading assets, one entry per key, counted. An entry reads its file in a
// later frame, loads the assets its document names, decodes, and tells its waiters; a failed
// entry leaves the cache (a later load tries again). Internal to the asset loader.
class AssetCache {
  public:
    explicit AssetCache(LoaderEnv& env);
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // Takes one reference on the asset of `entry`, starting its load when it has no entry.
    // `chain` lists the documents that depend on it, to refuse cycles.
    EntryToken Acquire(const CatalogEntry& entry, int priority, std::vector<std::string> chain,
                       EntryWaiter waiter);
    // Drops one reference; the last frees the asset and the references it held. Tokens of
    // entries that failed or were freed are ignored.
    void Release(const EntryToken& token);
    // A handle's request to keep up to date with the entry's progress (and for ReleaseAsset).
    void Track(const EntryToken& token, const std::shared_ptr<AssetRequest>& request);
    // The most recent unreleased tracked request whose result is `asset`.
    std::shared_ptr<AssetRequest> FindHandle(const Object* asset) const;
    int references(std::string_view key) const;

    // The load steps due this frame.
    void CollectWork(std::vector<WorkItem>& out);
    // Tells the waiters of loaded and failed entries that were added before this frame.
    void Deliver();

  private:
    struct Entry;

    Entry* Find(const EntryToken& token) const;
    void Step(const EntryToken& token);
    void ReadFile(Entry& entry);
    void ReadDocument(Entry& entry);
    void Fail(Entry& entry, std::string message);
    void Free(std::unique_ptr<Entry> entry);
    void PushProgress(Entry& entry, float fraction);

    LoaderEnv& env_;
    uint64_t nextId_ = 1;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> failed_;
};

}  // namespace Platform
