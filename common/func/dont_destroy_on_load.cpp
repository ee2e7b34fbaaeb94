/*
 * Passes the component's own entity to the world at start.
 */
#include "common/func/dont_destroy_on_load.h"

#include "platform/core/world.h"

namespace Common::Func {

void DontDestroyOnLoad::OnStart() {
    world().DontDestroyOnLoad(&entity());
}

}  // namespace Common::Func
