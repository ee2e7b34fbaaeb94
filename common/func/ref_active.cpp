/*
 * Each write applies the active state again, even when the count is unchanged.
 */
#include "common/func/ref_active.h"

#include "platform/core/entity.h"

namespace Common::Func {

void RefActive::setRefCount(int count) {
    _refCount = count < 0 ? 0 : count;
    entity().SetActive(_refCount > 0);
}

}  // namespace Common::Func
