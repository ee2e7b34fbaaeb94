/*
 * Counts fixed steps down and runs a script callback on expiry.
 */
#include "common/func/interval_excute.h"

namespace Common::Func {

void IntervalExcute::OnFixedUpdate(float fixedDeltaTime) {
    if (!excuteFunc) {
        return;
    }
    dt -= fixedDeltaTime;
    if (dt <= 0) {
        dt = interval;
        // The copy keeps the running callback alive if it replaces or clears excuteFunc.
        Platform::Function<void()> call = excuteFunc;
        call();
    }
}

void IntervalExcute::OnDestroy() {
    excuteFunc = nullptr;
}

}  // namespace Common::Func
