/*
 * Runs named calls for host components when their time comes, using a heap with the earliest call
 * in front. The queue owns the calls, while byHost_ and canceled_ point to them, so a call must
 * leave both before it is freed. Canceling therefore only marks a call, and RunUpdate takes the
 * due calls out, runs them, puts repeating ones back and lets RemoveCanceled clear up last.
 */
#include "platform/tasks/delayed_calls.h"

#include <algorithm>
#include <tuple>

#include "platform/core/world.h"
#include "platform/tasks/due_time.h"
#include "platform/tasks/host_failure.h"

namespace Platform {

struct DelayedCalls::Call {
    Ref<Component> host;
    std::string name;
    std::string hook;  // how a failure names it: "Invoke(name)"
    bool repeating = false;
    double interval = 0;
    double due = 0;
    int64_t dueFrame = 0;
    uint64_t order = 0;
    std::function<void()> call;
    bool canceled = false;
    bool queued = false;
};

namespace {

// The heap order of the queue: the call that comes up later sinks.
template <class CallPtr>
bool ComesLater(const CallPtr& a, const CallPtr& b) {
    // The standard heap functions keep the largest element in front, so comparing with > brings
    // the earliest there. Calls due at the same time run in the order they were added: of orders 5
    // and 7, 5 goes first.
    return std::tie(a->due, a->order) > std::tie(b->due, b->order);
}

}  // namespace

DelayedCalls::DelayedCalls(World& world) : world_(world) {}

DelayedCalls::~DelayedCalls() = default;

void DelayedCalls::Invoke(Component& host, std::string name, float delay,
                          std::function<void()> call) {
    Add(host, std::move(name), delay, false, 0, std::move(call));
}

void DelayedCalls::InvokeRepeating(Component& host, std::string name, float delay, float interval,
                                   std::function<void()> call) {
    Add(host, std::move(name), delay, true, interval, std::move(call));
}

void DelayedCalls::Add(Component& host, std::string name, float delay, bool repeating,
                       float interval, std::function<void()> call) {
    const Time& time = world_.time();
    auto entry = std::make_unique<Call>();
    entry->host = Ref<Component>(&host);
    entry->hook = "Invoke(" + name + ")";
    entry->name = std::move(name);
    entry->repeating = repeating;
    entry->interval = detail::WaitLength(interval);
    entry->due = time.time() + detail::WaitLength(delay);
    // A call added in frame 10 can run from frame 11 on, even with a delay of zero.
    entry->dueFrame = time.frameCount() + 1;
    entry->order = nextOrder_++;
    entry->call = std::move(call);
    byHost_[entry->host].push_back(entry.get());
    // Taken before the pointer is moved into the queue. The Call itself stays at its address when
    // the heap shuffles its owners.
    Call& added = *entry;
    Schedule(std::move(entry));
    if (!added.host) {
        Cancel(added);  // added while the host was being destroyed
    }
}

void DelayedCalls::Schedule(CallPtr call) {
    call->queued = true;
    queue_.push_back(std::move(call));
    std::push_heap(queue_.begin(), queue_.end(), ComesLater<CallPtr>);
}

const std::vector<DelayedCalls::Call*>* DelayedCalls::Find(Component& host) const {
    auto it = byHost_.find(Ref<Component>(&host));
    return it == byHost_.end() ? nullptr : &it->second;
}

void DelayedCalls::Cancel(Call& call) {
    // The check keeps a call from being listed or counted twice. Nothing is erased here, so
    // CancelInvoke can walk the host's list and a running call can cancel others or itself.
    if (!call.canceled) {
        call.canceled = true;
        canceledInQueue_ += call.queued ? 1 : 0;
        canceled_.push_back(&call);
    }
}

void DelayedCalls::CancelInvoke(Component& host, std::string_view name) {
    if (const std::vector<Call*>* list = Find(host)) {
        for (Call* entry : *list) {
            if (entry->name == name) {
                Cancel(*entry);
            }
        }
    }
}

void DelayedCalls::CancelInvoke(Component& host) {
    if (const std::vector<Call*>* list = Find(host)) {
        for (Call* entry : *list) {
            Cancel(*entry);
        }
    }
}

bool DelayedCalls::IsInvoking(Component& host, std::string_view name) const {
    const std::vector<Call*>* list = Find(host);
    return list && std::any_of(list->begin(), list->end(), [&](const Call* entry) {
               return !entry->canceled && entry->name == name;
           });
}

bool DelayedCalls::IsInvoking(Component& host) const {
    const std::vector<Call*>* list = Find(host);
    return list && std::any_of(list->begin(), list->end(),
                               [](const Call* entry) { return !entry->canceled; });
}

void DelayedCalls::HostDestroyed(Component& host) {
    CancelInvoke(host);
}

void DelayedCalls::RunUpdate() {
    const Time& time = world_.time();
    // A cancellation is reason enough to go on with nothing due, so that its captures are released
    // in this tick.
    if (canceled_.empty() &&
        (queue_.empty() || !detail::Reached(time.time(), queue_.front()->due))) {
        return;
    }
    // The calls that have come up, earliest first; those added during this tick (due from the
    // next one) go back to the queue.
    std::vector<CallPtr> due;
    // Held apart until the loop ends, because a call put straight back would still be due by time
    // and be popped again without end.
    std::vector<CallPtr> later;
    while (!queue_.empty() && detail::Reached(time.time(), queue_.front()->due)) {
        std::pop_heap(queue_.begin(), queue_.end(), ComesLater<CallPtr>);
        CallPtr call = std::move(queue_.back());
        queue_.pop_back();
        // Cleared before the Cancel below, which would otherwise count a call that has already
        // left the heap.
        call->queued = false;
        if (call->canceled) {
            --canceledInQueue_;
        } else if (!call->host) {
            Cancel(*call);  // added while the host was being destroyed
        } else if (time.frameCount() < call->dueFrame) {
            later.push_back(std::move(call));
            continue;
        }
        // Canceled calls come along too. The next loop skips running them and moves them to
        // `finished`, where they are freed.
        due.push_back(std::move(call));
    }
    for (CallPtr& call : later) {
        Schedule(std::move(call));
    }
    std::vector<CallPtr> finished;
    for (CallPtr& call : due) {
        if (!call->canceled) {  // an earlier call may have canceled it
            Run(*call);
        }
        if (call->canceled) {
            finished.push_back(std::move(call));
        } else {
            Schedule(std::move(call));
        }
    }
    RemoveCanceled(finished);
}

void DelayedCalls::Run(Call& call) {
    if (call.repeating) {
        const Time& time = world_.time();
        // Counting from the old due time keeps repeats from drifting: due at 1.0 with interval 0.5
        // and run at 1.2, the next is due at 1.5, not 1.7. After a long frame several repeats may
        // be overdue, but dueFrame limits them to one a frame.
        call.due = call.interval > 0 ? call.due + call.interval : time.time();
        call.dueFrame = time.frameCount() + 1;
    } else {
        // Done before the call runs, so IsInvoking no longer counts it and the call may add itself
        // again under the same name. The function object stays intact until RemoveCanceled, so it
        // is not destroyed while running.
        Cancel(call);
    }
    try {
        call.call();
    } catch (...) {
        detail::ReportHostFailure(call.host, call.hook.c_str(), std::current_exception());
    }
}

void DelayedCalls::RemoveCanceled(std::vector<CallPtr>& finished) {
    std::vector<std::function<void()>> doomed;
    std::vector<Call*> canceled;
    // Takes the list away first, so calls canceled by a destructor at the end collect in a fresh
    // list for the next tick.
    canceled.swap(canceled_);
    for (Call* call : canceled) {
        auto it = byHost_.find(call->host);
        if (it != byHost_.end()) {
            std::erase(it->second, call);
            if (it->second.empty()) {
                byHost_.erase(it);
            }
        }
        doomed.push_back(std::move(call->call));
        // A moved-from std::function may still hold something, so it is emptied explicitly. That
        // leaves the captures to `doomed` alone.
        call->call = nullptr;
    }
    finished.clear();
    // Canceled calls normally stay queued until their due time. The queue is swept once they
    // number over 32 and make up more than half of it: 40 of 70 are swept, 40 of 100 stay. Erasing
    // breaks the heap order, hence the rebuild.
    if (canceledInQueue_ > 32 && canceledInQueue_ * 2 > queue_.size()) {
        std::erase_if(queue_, [](const CallPtr& call) { return call->canceled; });
        std::make_heap(queue_.begin(), queue_.end(), ComesLater<CallPtr>);
        canceledInQueue_ = 0;
    }
    // Destroyed after the lists are consistent again: a capture's destructor may add calls.
    doomed.clear();
}

}  // namespace Platform
