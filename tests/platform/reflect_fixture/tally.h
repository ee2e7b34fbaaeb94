#pragma once

#include <map>

#include "platform/core/delegate.h"
#include "platform/reflect/markers.h"

// Fixture for the reflection tests: a class template, reflected through its closed instances.
namespace Fixture {

template <class K>
class Tally {
  public:
    using Listener = Platform::Function<void(K, int)>;

    // Adds `amount` to the count of `key` and tells the listener.
    void Add(const K& key, int amount = 1) {
        counts_[key] += amount;
        if (listener) {
            listener(key, counts_[key]);
        }
    }
    int Get(const K& key) const {
        auto it = counts_.find(key);
        return it == counts_.end() ? 0 : it->second;
    }
    int size() const { return static_cast<int>(counts_.size()); }

    Listener listener;

  private:
    std::map<K, int> counts_;
};

using TallyInt QUORVEL_INSTANCE = Tally<int>;

// A class template whose instance takes another instance as its argument.
template <class V>
class Box {
  public:
    V item;
};

using BoxOfTally QUORVEL_INSTANCE = Box<Tally<long>>;

}  // namespace Fixture
