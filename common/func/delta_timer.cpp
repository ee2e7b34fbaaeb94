#include "common/func/delta_timer.h"

namespace Common::Func {

DeltaTimer::DeltaTimer(float interval, Platform::Function<void()> action)
    : dt(interval), _interval(interval) {
    OnTimer.Add(std::move(action));
}

void DeltaTimer::setInterval(float seconds) {
    _interval = seconds;
    dt = seconds;
}

bool DeltaTimer::Tick(float t) {
    dt -= t;
    if (dt > 0) {
        return false;
    }
    dt = _interval;  // before the listeners, so one that sets interval restarts from it
    OnTimer.Invoke();
    return true;
}

}  // namespace Common::Func
