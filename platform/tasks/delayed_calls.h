#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Platform {

class World;

// Calls made later by name on game time, on behalf of a host component. Unlike routines they
// keep going while the host is disabled or its entity inactive; they are dropped when the host
// is destroyed. Due calls run in step 5 (after routines), earliest due first, each inside a
// catch that logs a failure with the host and the name. Owned by the Scheduler system.
class DelayedCalls {
  public:
    explicit DelayedCalls(World& world);
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    // Calls `call` once, in the first step 5 of a later tick by which `delay` seconds of game
    // time have passed (negative counts as 0).
    void Invoke(Component& host, std::string name, float delay, std::function<void()> call);
    // Calls `call` after `delay`, then every `interval` seconds of game time, at most once a
    // tick (a late tick does not skip the calls it owes, it spreads them over the next ticks);
    // an interval of 0 or less calls it every tick.
    void InvokeRepeating(Component& host, std::string name, float delay, float interval,
                         std::function<void()> call);
    // Cancels the host's pending calls of that name; a call may cancel itself.
    void CancelInvoke(Component& host, std::string_view name);
    // Cancels every pending call of the host.
    void CancelInvoke(Component& host);
    // True while the host has a pending call of that name / any pending call.
    bool IsInvoking(Component& host, std::string_view name) const;
    bool IsInvoking(Component& host) const;

    // Step 5, called by the Scheduler: runs the calls that are due.
    void RunUpdate();
    // Drops the host's calls before it is freed.
    void HostDestroyed(Component& host);

  private:
    struct Call;
    using CallList = std::vector<std::unique_ptr<Call>>;

    void Add(Component& host, std::string name, float delay, bool repeating, float interval,
             std::function<void()> call);
    void Run(const Ref<Component>& host, Call& call);
    void RemoveCanceled();
    const CallList* Find(Component& host) const;

    World& world_;
    uint64_t nextOrder_ = 0;
    std::unordered_map<Ref<Component>, CallList> calls_;
};

}  // namespace Platform
