#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/global_objects/global_objects.h"
#include "platform/core/object.h"
#include "platform/reflect/markers.h"

namespace Quorvel {

// The settings asset `key` of the battle's settings lookup, or nothing when there is no
// GlobalObjects or no such entry.
template <class T>
T* FindSetting(const std::string& key) {
    return GamePlay::Func::GlobalObjects::ins() ? GamePlay::Func::GlobalObjects::Setting<T>(key)
                                                : nullptr;
}

// What identifies a settings asset across loads, so that a reload replaces what it
// registered: its name, or the object itself when it has none.
inline std::string SettingsSource(const Platform::Object& asset) {
    return asset.name().empty() ? "#" + std::to_string(asset.instanceId()) : asset.name();
}

// The entries that settings assets registered, in load order, each tagged with its asset;
// the owner rebuilds its lookups from `entries` after each change.
template <class T>
class QUORVEL_HIDDEN SettingsRegistrations {
  public:
    struct Entry {
        std::string source;
        std::shared_ptr<T> item;
    };

    // Drops what `asset` registered before, so that a reload replaces it.
    void Forget(const Platform::Object& asset) {
        std::string source = SettingsSource(asset);
        std::erase_if(entries, [&](const Entry& e) { return e.source == source; });
    }
    // Appends the set elements of `items` for `asset`, in order.
    template <class U>
    void Append(const Platform::Object& asset, const std::vector<std::shared_ptr<U>>& items) {
        std::string source = SettingsSource(asset);
        for (const std::shared_ptr<U>& item : items) {
            if (item) {
                entries.push_back({source, item});
            }
        }
    }

    std::vector<Entry> entries;
};

}  // namespace Quorvel
