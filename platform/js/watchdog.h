#pragma once

#include <jsapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Platform::Js {

// Ends script calls that run past a budget: a thread of its own watches the call the main
// thread is in and asks the engine for an interrupt once it is over budget (and again every
// few milliseconds while it stays over), and the context's interrupt callback then ends the
// script with an uncatchable error. The watching thread times each call from when it first sees
// it (at most one check period after it began), so a call is never ended before its budget and
// the main thread reads no clock per call. One per context; created and destroyed on its thread.
class Watchdog {
  public:
    // Watches calls on `cx` against `budgetSeconds` (which must be above 0).
    Watchdog(JSContext* cx, double budgetSeconds);
    // Stops the thread; before the context is destroyed.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The outermost call from C++ into scripts begins / ends (main thread). Only the main thread
    // writes these; release stores cost no more than plain ones.
    void CallBegins() {
        callSerial_.store(callSerial_.load(std::memory_order_relaxed) + 1,
                          std::memory_order_release);
        inCall_.store(true, std::memory_order_release);
    }
    void CallEnds() { inCall_.store(false, std::memory_order_release); }
    // True when the call in progress has run past the budget (main thread, from the interrupt
    // callback).
    bool OverBudget() const;
    double budgetSeconds() const { return budget_.count(); }

    // True when a debugger traces this process (a watchdog would end every paused call).
    static bool DebuggerAttached();

  private:
    using Clock = std::chrono::steady_clock;

    void Watch();

    JSContext* cx_;
    std::chrono::duration<double> budget_;
    std::atomic<bool> inCall_{false};
    std::atomic<uint64_t> callSerial_{0};  // grows with each outermost call
    std::atomic<uint64_t> overSerial_{0};  // the call the watching thread found over budget
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Platform::Js
