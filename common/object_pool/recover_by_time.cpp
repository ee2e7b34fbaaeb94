#include "common/object_pool/recover_by_time.h"

#include "common/object_pool/pool_extensions.h"
#include "platform/tasks/scheduler.h"

namespace Common::ObjectPool {

void RecoverByTime::OnEnable() {
    // Delayed calls die with their component, so `this` outlives the call.
    Platform::Invoke(*this, "Recover", time, [this] { Recover(); });
}

void RecoverByTime::OnDisable() {
    Platform::CancelInvoke(*this, "Recover");
}

void RecoverByTime::Recover() {
    PoolExtensions::PoolRecover(&entity());
}

}  // namespace Common::ObjectPool
