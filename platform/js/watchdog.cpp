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

void Watchdog::CallBegins() {
    callStart_.store(Clock::now().time_since_epoch().count());
    inCall_.store(true);
}

void Watchdog::CallEnds() {
    inCall_.store(false);
}

bool Watchdog::OverBudget() const {
    if (!inCall_.load()) {
        return false;
    }
    Clock::time_point start{Clock::duration(callStart_.load())};
    return Clock::now() - start > budget_;
}

void Watchdog::Watch() {
    // Checks a few times per budget, and often enough that an interrupt asked for while the
    // engine was between checks is asked again soon.
    auto period = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(budget_ / 8),
                             std::chrono::milliseconds(2), std::chrono::milliseconds(100));
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
        if (OverBudget()) {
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
