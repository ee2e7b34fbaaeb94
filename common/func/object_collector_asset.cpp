/*
 * Rebuilds the asset's lookups from its entry list, starting from empty indexes.
 */
#include "common/func/object_collector_asset.h"

namespace Common::Func {

void ObjectCollectorAsset::OnAfterLoad() {
    index_.Clear();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        Platform::Object* obj = it->obj.get();
        if (!obj) {
            continue;
        }
        // Comes before the key check, so an object with a repeated key is still found by type.
        index_.AddType(typeid(*obj), obj);
        if (!index_.HasKey(it->key)) {
            index_.AddKey(it->key, *it);
        }
    }
}

}  // namespace Common::Func
