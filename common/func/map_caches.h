#pragma once

#include <stdexcept>
#include <unordered_map>

#include "common/collections/keys.h"
#include "platform/core/delegate.h"

namespace Common::Func {

// A lazily filled cache: a missing key is computed once by `getFunc` and kept until Clear or
// ClearAttr. Default results (0, null) are kept like any other.
template <class K, class V>
class MapCaches {
  public:
    using Getter = Platform::Function<V(K)>;

    MapCaches() = default;
    explicit MapCaches(Getter getter) : getFunc(std::move(getter)) {}

    std::unordered_map<K, V> caches;
    // Computes a missing value; owners assign it before the first lookup.
    Getter getFunc;

    // The cached value of `key`, computed by `getFunc` on a miss. Throws std::logic_error on
    // a miss while no getter is assigned; a getter's exception passes through, caching nothing.
    V GetVal(const K& key) {
        Collections::RequireKey(key, "MapCaches::GetVal");
        auto it = caches.find(key);
        if (it != caches.end()) {
            return it->second;
        }
        if (!getFunc) {
            throw std::logic_error("MapCaches: no getFunc assigned to compute a missing key");
        }
        V val = getFunc(key);
        caches.insert_or_assign(key, val);
        return val;
    }
    V operator[](const K& key) { return GetVal(key); }

    // Forgets every cached value.
    void Clear() { caches.clear(); }
    // Forgets the cached value of `key`, if any.
    void ClearAttr(const K& key) { caches.erase(key); }
};

}  // namespace Common::Func
