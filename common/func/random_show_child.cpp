/*
 * Activates one child and leaves the others as they are.
 */
#include "common/func/random_show_child.h"

#include "platform/core/entity.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace Common::Func {

void RandomShowChild::OnCreate() {
    int count = static_cast<int>(transform().childCount());
    if (count == 0) {
        return;
    }
    // With 3 children the usable indexes are 0 to 2, so `count` itself must not be drawn.
    int index = Platform::Random::Instance().Range(0, count);
    transform().GetChild(static_cast<size_t>(index))->entity().SetActive(true);
}

}  // namespace Common::Func
