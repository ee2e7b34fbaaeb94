/*
 * Answers pool limit lookups from the map of a settings asset that is found through GlobalObjects,
 * with -1 for an id without an entry.
 */
#include "gameplay/hub/bullet_amount.h"

#include "common/global_objects/global_objects.h"

namespace GamePlay::Setting {

BulletAmount* BulletAmount::ins() {
    return GamePlay::Func::GlobalObjects::Setting<BulletAmount>();
}

int BulletAmount::Get(int id) const {
    int limit = -1;
    return map.TryGetValue(id, limit) ? limit : -1;
}

std::vector<int> BulletAmount::GetAllKeys() const {
    return map.GetAllKeys();
}

}  // namespace GamePlay::Setting
