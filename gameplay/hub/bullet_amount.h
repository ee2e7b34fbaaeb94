#pragma once

#include <vector>

#include "common/collections/serialized_map.h"
#include "platform/core/object.h"

namespace GamePlay::Setting {

// A settings asset: the size limit of each bullet's pool, by bullet id.
class BulletAmount : public Platform::Object {
  public:
    // Bullet id -> pool limit.
    Common::Collections::SerializedMap<int, int> map;

    // The asset of this kind in the "settings" collector of GlobalObjects, or nothing. Throws
    // std::logic_error when there is no GlobalObjects or no "settings" collector.
    static BulletAmount* ins();
    // The pool limit of `id`; -1 (no limit) when the map has none.
    int Get(int id) const;
    int operator[](int id) const { return Get(id); }
    // The bullet ids present, in stored order.
    std::vector<int> GetAllKeys() const;
};

}  // namespace GamePlay::Setting
