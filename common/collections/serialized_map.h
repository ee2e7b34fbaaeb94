#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "common/collections/generic_item.h"
#include "common/collections/keys.h"
#include "platform/core/log.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

namespace Common::Collections {

// A dictionary stored as a list of entries. `list` is what is stored and edited; lookups go
// through an index that only OnAfterLoad builds (after every load, or when asked), so
// AddItem and Clear show in lookups only after the next rebuild.
template <class K, class V>
class SerializedMap {
  public:
    // Entries in their edited order; a key may occur more than once.
    std::vector<GenericItem<K, V>> list;

    // Entries in `list`, duplicates counted.
    QUORVEL_PROPERTY int Count() const { return static_cast<int>(list.size()); }
    // Empties `list`; lookups keep their values until the next rebuild.
    void Clear() { list.clear(); }
    // Appends an entry to `list`; lookups see it after the next rebuild.
    void AddItem(K key, V val) { list.push_back({std::move(key), std::move(val)}); }

    // Rebuilds the index from `list`, walking it from last to first so that the last entry
    // of a key wins. Entries with a null key are skipped and logged.
    void OnAfterLoad() {
        dic.clear();
        index.clear();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (IsNull(it->key)) {
                Platform::Log::Error(
                    "SerializedMap: an entry with a null key was skipped; give it a key or "
                    "remove it");
                continue;
            }
            if (index.try_emplace(it->key, dic.size()).second) {
                dic.emplace_back(it->key, it->val);
            }
        }
    }
    // Called before the map is stored; nothing to do, `list` is already the stored form.
    void OnBeforeStore() {}

    // The value of `key` as of the last rebuild; false and `val` reset when it is missing.
    // Scripts get both as an array: `const [found, val] = map.TryGetValue(key)`.
    bool TryGetValue(const K& key, V& val) const {
        RequireKey(key, "SerializedMap::TryGetValue");
        auto it = index.find(key);
        if (it == index.end()) {
            val = V{};
            return false;
        }
        val = dic[it->second].second;
        return true;
    }
    // The value of `key` as of the last rebuild, or the default value.
    V GetValue(const K& key) const {
        V val{};
        TryGetValue(key, val);
        return val;
    }
    V operator[](const K& key) const { return GetValue(key); }

    // A new array of the `val` of every entry of `list`, in list order.
    std::vector<V> GetAll() const {
        std::vector<V> out;
        out.reserve(list.size());
        for (const GenericItem<K, V>& item : list) {
            out.push_back(item.val);
        }
        return out;
    }
    // A new array of the keys of the last rebuild, each once, the last entry's key first.
    std::vector<K> GetAllKeys() const {
        std::vector<K> out;
        out.reserve(dic.size());
        for (const auto& [key, val] : dic) {
            out.push_back(key);
        }
        return out;
    }

  private:
    // The lookup index, never stored: distinct keys in the order the rebuild met them.
    std::vector<std::pair<K, V>> dic;
    std::unordered_map<K, size_t> index;
};

using SerializedMapObjectObject QUORVEL_INSTANCE = SerializedMap<Platform::Value, Platform::Value>;

}  // namespace Common::Collections
