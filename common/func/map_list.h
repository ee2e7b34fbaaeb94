#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/collections/keys.h"
#include "common/collections/map.h"
#include "platform/reflect/markers.h"

namespace Common::Func {

// A list of values per key; a key's list is created by its first Add and stays, even empty,
// until Clear.
template <class K, class V>
class MapList {
  public:
    Collections::Map<K, std::vector<V>> maplist;

    // Appends `val` to the list of `key`, creating the list first; duplicates are kept.
    void Add(const K& key, V val) {
        Collections::RequireKey(key, "MapList::Add");
        maplist.try_emplace(key).first->second.push_back(std::move(val));
    }
    // Removes the first element equal to `val` from the list of `key`, if both exist.
    void Remove(const K& key, const V& val) {
        Collections::RequireKey(key, "MapList::Remove");
        auto it = maplist.find(key);
        if (it == maplist.end()) {
            return;
        }
        std::vector<V>& values = it->second;
        auto found = std::find(values.begin(), values.end(), val);
        if (found != values.end()) {
            values.erase(found);
        }
    }
    // The live list of `key`, or nullptr when nothing was ever added under it; never creates
    // one. Valid until Clear.
    QUORVEL_HIDDEN const std::vector<V>* operator[](const K& key) const {
        Collections::RequireKey(key, "MapList[]");
        auto it = maplist.find(key);
        return it == maplist.end() ? nullptr : &it->second;
    }
    QUORVEL_HIDDEN std::vector<V>* operator[](const K& key) {
        return const_cast<std::vector<V>*>(std::as_const(*this)[key]);
    }
    // The indexer as scripts spell it, `mapList.get(key)`: a copy of the list of `key`, or
    // nothing when nothing was ever added under it (operation results cross as fresh arrays;
    // scripts change the lists through Add and Remove).
    std::optional<std::vector<V>> get(const K& key) const {
        const std::vector<V>* list = (*this)[key];
        return list ? std::optional<std::vector<V>>(*list) : std::nullopt;
    }
    // Drops every key with its list.
    void Clear() { maplist.clear(); }
};

using MapListIntInt QUORVEL_INSTANCE = MapList<int, int>;

}  // namespace Common::Func
