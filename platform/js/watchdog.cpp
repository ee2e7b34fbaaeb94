#include "platform/js/watchdog.h"

#include <js/Interrupt.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace Platform::Js {

Watchdog::Watchdog(JSContext* cx, double budgetSeconds)
    : cx_(cx), budget_(budgetSeconds), thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool Watchdog::OverBudget() const {
    return inCall_.load(std::memory_order_relaxed) &&
           overSerial_.load(std::memory_order_acquire) ==
               callSerial_.load(std::memory_order_relaxed);
}

void Watchdog::Watch() {
    // Checks a few times per budget, and often enough that an interrupt asked for while the
    // engine was between checks is asked again soon.
    auto period = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(budget_ / 8),
                             std::chrono::milliseconds(2), std::chrono::milliseconds(100));
    uint64_t watched = 0;  // the call being timed, 0 for none
    Clock::time_point since;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
        bool inCall = inCall_.load(std::memory_order_acquire);
        uint64_t serial = callSerial_.load(std::memory_order_acquire);
        Clock::time_point now = Clock::now();
        if (!inCall) {
            watched = 0;
        } else if (serial != watched) {
            watched = serial;
            since = now;
        } else if (now - since > budget_) {
            overSerial_.store(serial, std::memory_order_release);
            JS_RequestInterruptCallback(cx_);  // safe from any thread
        }
    }
}

bool Watchdog::DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("TracerPid:")) {
            return line.find_first_not_of(" \t0", 10) != std::string::npos;
        }
    }
    return false;
}

}  // namespace Platform::Js
