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
// catch that logs a failure with the host and the name. A step with nothing due costs a look at
// the earliest call. Owned by the Scheduler system.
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
    using CallPtr = std::unique_ptr<Call>;

    void Add(Component& host, std::string name, float delay, bool repeating, float interval,
             std::function<void()> call);
    void Run(Call& call);
    void Cancel(Call& call);
    void Schedule(CallPtr call);
    // Forgets the calls canceled since the last pass and frees the shells of `finished`; the
    // captures of their functions are destroyed last, once the lists are consistent again.
    void RemoveCanceled(std::vector<CallPtr>& finished);
    const std::vector<Call*>* Find(Component& host) const;

    World& world_;
    uint64_t nextOrder_ = 0;
    // Every pending call, earliest (due, order) first; owns them. A canceled call stays here,
    // without its function, until it comes up (or the shells make up half of the queue).
    std::vector<CallPtr> queue_;
    size_t canceledInQueue_ = 0;
    // The pending calls of each host, in the order added.
    std::unordered_map<Ref<Component>, std::vector<Call*>> byHost_;
    // Canceled since the last pass, still listed under their host.
    std::vector<Call*> canceled_;
};

}  // namespace Platform
