/*
 * Loads each asset once per key and shares it by counting references. Acquire finds or makes an
 * entry, CollectWork offers a step for entries still in progress, and Step takes them through
 * reading the file, waiting for dependencies and reading the document, to Loaded or Failed.
 * Deliver then calls the waiters. Work and callers hold a key and id instead of a pointer, and
 * look the entry up each time, because a callback or a release may have removed it. Failed entries
 * move to `failed_` until their waiters have been told.
 */
#include "platform/assets/asset_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "platform/assets/asset_decoders.h"
#include "platform/assets/asset_dependencies.h"
#include "platform/core/entity.h"
#include "platform/core/printable.h"

namespace Platform {

struct AssetCache::Entry {
    enum class Stage { Queued, Dependencies, Loaded, Failed };
    struct Waiter {
        int64_t frame;
        EntryWaiter call;
    };

    // At most one of the two is set: `root` for a template, `owned` for the other kinds.
    Object* asset() const { return owned ? owned.get() : root.get(); }
    // The id tells apart successive entries under the same key.
    EntryToken token() const { return {catalog.key, id}; }
    std::string source() const {
        return fmt::format("'{}' ({})", Printable(catalog.key), Printable(catalog.path));
    }

    uint64_t id = 0;
    CatalogEntry catalog;
    std::vector<std::string> chain;
    Stage stage = Stage::Queued;
    int refs = 0;
    int priority = 0;
    uint64_t sequence = 0;
    int64_t queuedFrame = 0;
    std::unique_ptr<Object> owned;    // text, audio, sprite and settings assets
    std::unique_ptr<Object> backing;  // what `owned` refers to: a sprite's texture
    Ref<Entity> root;                 // a template, in the world's template store
    std::string document;
    DependencySet dependencies;
    std::string error;
    std::vector<Waiter> waiters;
    std::vector<std::weak_ptr<AssetRequest>> handles;
};

AssetCache::AssetCache(LoaderEnv& env) : env_(env) {}

AssetCache::~AssetCache() {
    // Templates live in the world's store and `root` does not own them, so they have to be
    // destroyed here.
    for (auto& [key, entry] : entries_) {
        if (Entity* root = entry->root.get()) {
            env_.world.DestroyImmediate(root);
        }
    }
}

EntryToken AssetCache::Acquire(const CatalogEntry& catalogEntry, int priority,
                               std::vector<std::string> chain, EntryWaiter waiter) {
    // Only the first Acquire of a key sets the priority, chain and place in the queue; later ones
    // add just a reference and a waiter.
    std::unique_ptr<Entry>& slot = entries_[catalogEntry.key];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->id = nextId_++;
        slot->catalog = catalogEntry;
        slot->chain = std::move(chain);
        slot->priority = priority;
        slot->sequence = env_.nextSequence++;
        slot->queuedFrame = env_.frame();
    }
    Entry& entry = *slot;
    ++entry.refs;
    // The waiter is queued even when the asset is already loaded, so it is not called from inside
    // Acquire.
    entry.waiters.push_back({env_.frame(), std::move(waiter)});
    return entry.token();
}

AssetCache::Entry* AssetCache::Find(const EntryToken& token) const {
    auto it = entries_.find(token.key);
    // Without the id check, a token from a freed or failed entry could drop a reference of a newer
    // entry with the same key.
    return it != entries_.end() && it->second->id == token.id ? it->second.get() : nullptr;
}

void AssetCache::Release(const EntryToken& token) {
    Entry* entry = Find(token);
    if (!entry || --entry->refs > 0) {
        return;
    }
    // Taken out of the map before freeing, because releasing the dependencies hands this cache to
    // the dependency set and may change `entries_`.
    std::unique_ptr<Entry> owned = std::move(entries_[token.key]);
    entries_.erase(token.key);
    Free(std::move(owned));
}

void AssetCache::Free(std::unique_ptr<Entry> entry) {
    // The asset goes before the backing it refers to, and the dependencies go last because the
    // asset or template may still use them.
    entry->owned.reset();
    entry->backing.reset();
    if (Entity* root = entry->root.get()) {
        env_.world.DestroyImmediate(root);
    }
    entry->dependencies.Release(*this);
}

void AssetCache::Track(const EntryToken& token, const std::shared_ptr<AssetRequest>& request) {
    if (Entry* entry = Find(token)) {
        // Dropping expired handles on each call keeps the list from growing with requests nobody
        // holds any more.
        std::erase_if(entry->handles, [](const auto& weak) { return weak.expired(); });
        entry->handles.push_back(request);
    }
}

std::shared_ptr<AssetRequest> AssetCache::FindHandle(const Object* asset) const {
    if (!asset) {
        return nullptr;
    }
    for (const auto& [key, entry] : entries_) {
        if (entry->stage != Entry::Stage::Loaded || entry->asset() != asset) {
            continue;
        }
        // Handles are appended as they are tracked, so walking backwards meets the newest first.
        // Released requests are passed over, which lets repeated releases of one asset work back
        // through the older handles.
        for (auto it = entry->handles.rbegin(); it != entry->handles.rend(); ++it) {
            std::shared_ptr<AssetRequest> request = it->lock();
            if (request && !request->released()) {
                return request;
            }
        }
    }
    return nullptr;
}

int AssetCache::references(std::string_view key) const {
    auto it = entries_.find(std::string(key));
    return it == entries_.end() ? 0 : it->second->refs;
}

void AssetCache::CollectWork(std::vector<WorkItem>& out) {
    for (const auto& [key, entry] : entries_) {
        // A queued entry waits until its frame is due, while one waiting for dependencies is
        // offered each time so that its progress, completion or error is noticed.
        bool due = (entry->stage == Entry::Stage::Queued && env_.Due(entry->queuedFrame)) ||
                   entry->stage == Entry::Stage::Dependencies;
        if (due) {
            out.push_back({entry->priority, entry->sequence,
                           [this, token = entry->token()] { Step(token); }});
        }
    }
}

void AssetCache::Step(const EntryToken& token) {
    Entry* entry = Find(token);
    if (!entry) {
        return;
    }
    if (entry->stage == Entry::Stage::Queued) {
        ReadFile(*entry);
    } else if (entry->stage == Entry::Stage::Dependencies) {
        if (!entry->dependencies.error().empty()) {
            Fail(*entry, fmt::format("{}: {}", entry->source(), entry->dependencies.error()));
        } else if (entry->dependencies.complete()) {
            ReadDocument(*entry);
        } else {
            // The document itself counts as one more share. With 3 dependencies at a fraction of
            // 0.5, progress is 0.5 * 3 / 4 = 0.375, and it stays below 1 until the document has
            // been read.
            const auto count = static_cast<float>(entry->dependencies.size());
            PushProgress(*entry, entry->dependencies.fraction() * count / (count + 1.0f));
        }
    }
}

void AssetCache::ReadFile(Entry& entry) {
    const CatalogEntry& catalog = entry.catalog;
    if (!env_.folder || !env_.catalog) {
        Fail(entry, fmt::format("{}: the asset catalogue is not initialised", entry.source()));
        return;
    }
    ContentFolder::ReadResult read = env_.folder->Read(catalog.path);
    if (!read) {
        // The reason names the path already.
        Fail(entry, fmt::format("'{}': {}", Printable(catalog.key), read.error));
        return;
    }
    std::string& bytes = *read.bytes;
    std::string name = std::filesystem::path(catalog.path).stem().string();
    // Binary kinds finish within this one step; documents go on to name and load their
    // dependencies first.
    if (IsBinaryKind(catalog.kind)) {
        try {
            DecodedAsset decoded =
                DecodeAsset(catalog.kind, std::move(name), bytes, entry.source());
            entry.owned = std::move(decoded.asset);
            entry.backing = std::move(decoded.backing);
        } catch (const std::exception& error) {
            Fail(entry, fmt::format("{}: {}", entry.source(), error.what()));
            return;
        }
        entry.stage = Entry::Stage::Loaded;
        return;
    }
    if (catalog.kind == AssetKind::Scene) {
        Fail(entry,
             fmt::format("{} is a scene; scenes load through LoadSceneAsync", entry.source()));
        return;
    }
    if (!env_.reader) {
        Fail(entry, fmt::format("{}: no document reader is set", entry.source()));
        return;
    }
    std::vector<std::string> keys;
    try {
        // The keys are read while `bytes` still holds the text, which is moved into the entry
        // below.
        keys = env_.reader->Dependencies(bytes, entry.source());
    } catch (const std::exception& error) {
        Fail(entry, error.what());
        return;
    }
    entry.document = std::move(bytes);
    entry.stage = Entry::Stage::Dependencies;
    // This may add entries to the map and make it rehash; `entry` stays valid because the map
    // holds pointers to entries, not the entries themselves.
    if (auto problem = entry.dependencies.Acquire(*this, *env_.catalog, keys, catalog.key,
                                                  entry.chain, entry.priority)) {
        Fail(entry, *problem);
        return;
    }
    // With nothing left to wait for, the document is read in this step instead of a later one.
    if (entry.dependencies.complete()) {
        ReadDocument(entry);
    }
}

void AssetCache::ReadDocument(Entry& entry) {
    const bool settingsAsset = entry.catalog.kind == AssetKind::Settings;
    // For settings, a path such as "config/enemies.json" gives the name "enemies"; templates pass
    // an empty name.
    const std::string assetName =
        settingsAsset ? std::filesystem::path(entry.catalog.path).stem().string() : std::string();
    DocumentContext context(env_.world, entry.source(), entry.dependencies.assets(), assetName);
    try {
        if (settingsAsset) {
            std::unique_ptr<Object> settings =
                env_.reader->ReadSettings(entry.document, entry.source(), context);
            if (!settings) {
                throw std::runtime_error(entry.source() + ": the reader made no settings object");
            }
            // A name set by the reader wins; the file's stem is only the fallback.
            if (settings->name().empty()) {
                settings->setName(assetName);
            }
            entry.owned = std::move(settings);
        } else {
            Entity* root = env_.reader->ReadTemplate(entry.document, entry.source(), context);
            if (!root) {
                throw std::runtime_error(entry.source() + ": the reader made no template");
            }
            if (!root->scene().isTemplateStore()) {
                // `entry.root` is not set yet, so nothing else in the cache would destroy this
                // entity after the throw.
                env_.world.DestroyImmediate(root);
                throw std::runtime_error(entry.source() +
                                         ": the template was not made in the template store");
            }
            entry.root = root;
        }
    } catch (const std::exception& error) {
        Fail(entry, error.what());
        return;
    }
    entry.document.clear();
    entry.stage = Entry::Stage::Loaded;
}

void AssetCache::PushProgress(Entry& entry, float fraction) {
    for (const auto& weak : entry.handles) {
        if (std::shared_ptr<AssetRequest> request = weak.lock()) {
            request->SetProgress(fraction);
        }
    }
}

void AssetCache::Fail(Entry& entry, std::string message) {
    entry.stage = Entry::Stage::Failed;
    entry.error = std::move(message);
    entry.document.clear();
    // Moving the pointer keeps the entry alive for its waiters, and `entry` remains a valid
    // reference. It also frees the key, so a later Acquire starts a new load, and tokens of the
    // failed entry no longer match anything.
    auto it = entries_.find(entry.catalog.key);
    if (it != entries_.end() && it->second.get() == &entry) {
        failed_.push_back(std::move(it->second));
        entries_.erase(it);
    }
    entry.owned.reset();
    entry.backing.reset();
    entry.dependencies.Release(*this);
}

// Works from a list of tokens gathered first, since waiters may acquire or release assets and so
// change the containers while they run.
void AssetCache::Deliver() {
    struct Ready {
        int priority;
        uint64_t sequence;
        EntryToken token;
        bool failed;
    };
    std::vector<Ready> ready;
    for (const auto& [key, entry] : entries_) {
        if (entry->stage == Entry::Stage::Loaded && !entry->waiters.empty()) {
            ready.push_back({entry->priority, entry->sequence, entry->token(), false});
        }
    }
    for (const auto& entry : failed_) {
        ready.push_back({entry->priority, entry->sequence, entry->token(), true});
    }
    std::sort(ready.begin(), ready.end(), [](const Ready& a, const Ready& b) {
        // Higher priority first, then the earlier request: priority 5 with sequence 9 comes before
        // priority 1 with sequence 2, which comes before priority 1 with sequence 4.
        return a.priority != b.priority ? a.priority > b.priority : a.sequence < b.sequence;
    });
    auto findFailed = [this](uint64_t id) -> Entry* {
        for (const auto& entry : failed_) {
            if (entry->id == id) {
                return entry.get();
            }
        }
        return nullptr;
    };
    for (const Ready& item : ready) {
        Entry* entry = item.failed ? findFailed(item.token.id) : Find(item.token);
        if (!entry) {
            continue;
        }
        std::vector<EntryWaiter> due;
        // Due waiters leave the entry before the first is called, so each runs once and a callback
        // may add new waiters to the same entry.
        std::erase_if(entry->waiters, [&](Entry::Waiter& waiter) {
            // A waiter added in frame 10 is held back during frame 10 and can be called from frame
            // 11 on.
            if (waiter.frame >= env_.frame()) {
                return false;
            }
            due.push_back(std::move(waiter.call));
            return true;
        });
        // Copied because the entry may be gone before the last waiter has been called.
        std::string error = entry->error;
        for (EntryWaiter& call : due) {
            // A waiter may release the last reference: look the entry up again for each.
            Entry* current = item.failed ? findFailed(item.token.id) : Find(item.token);
            if (!current) {
                break;
            }
            Object* asset = item.failed ? nullptr : current->asset();
            // A loaded template can lose its entity to code elsewhere in the world; the waiters
            // then get a null asset and this reason.
            if (!asset && !item.failed) {
                error = current->source() + ": the asset was destroyed";
            }
            call(asset, error);
        }
    }
    // A failed entry stays while waiters added in this frame still have to hear of it.
    std::erase_if(failed_, [](const auto& entry) { return entry->waiters.empty(); });
}

}  // namespace Platform
