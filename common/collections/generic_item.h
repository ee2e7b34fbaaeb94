#pragma once

namespace Common::Collections {

// One stored entry of a SerializedMap.
template <class K, class V>
struct GenericItem {
    K key{};
    V val{};
};

}  // namespace Common::Collections
