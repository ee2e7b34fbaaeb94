#include "platform/tasks/delayed_calls.h"

#include <algorithm>
#include <tuple>

#include "platform/core/world.h"
#include "platform/tasks/due_time.h"
#include "platform/tasks/host_failure.h"

namespace Platform {

struct DelayedCalls::Call {
    std::string name;
    std::string hook;  // how a failure names it: "Invoke(name)"
    bool repeating = false;
    double interval = 0;
    double due = 0;
    int64_t dueFrame = 0;
    uint64_t order = 0;
    std::function<void()> call;
    bool canceled = false;
};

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
    entry->hook = "Invoke(" + name + ")";
    entry->name = std::move(name);
    entry->repeating = repeating;
    entry->interval = detail::WaitLength(interval);
    entry->due = time.time() + detail::WaitLength(delay);
    entry->dueFrame = time.frameCount() + 1;
    entry->order = nextOrder_++;
    entry->call = std::move(call);
    calls_[Ref<Component>(&host)].push_back(std::move(entry));
}

const DelayedCalls::CallList* DelayedCalls::Find(Component& host) const {
    auto it = calls_.find(Ref<Component>(&host));
    return it == calls_.end() ? nullptr : &it->second;
}

void DelayedCalls::CancelInvoke(Component& host, std::string_view name) {
    if (const CallList* list = Find(host)) {
        for (const auto& entry : *list) {
            entry->canceled = entry->canceled || entry->name == name;
        }
    }
}

void DelayedCalls::CancelInvoke(Component& host) {
    if (const CallList* list = Find(host)) {
        for (const auto& entry : *list) {
            entry->canceled = true;
        }
    }
}

bool DelayedCalls::IsInvoking(Component& host, std::string_view name) const {
    const CallList* list = Find(host);
    return list && std::any_of(list->begin(), list->end(), [&](const auto& entry) {
               return !entry->canceled && entry->name == name;
           });
}

bool DelayedCalls::IsInvoking(Component& host) const {
    const CallList* list = Find(host);
    return list && std::any_of(list->begin(), list->end(),
                               [](const auto& entry) { return !entry->canceled; });
}

void DelayedCalls::HostDestroyed(Component& host) {
    CancelInvoke(host);
}

void DelayedCalls::RunUpdate() {
    const Time& time = world_.time();
    struct Due {
        Ref<Component> host;
        Call* call;
    };
    std::vector<Due> due;
    for (auto& [host, list] : calls_) {
        for (const auto& entry : list) {
            if (!host) {
                entry->canceled = true;  // added while the host was being destroyed
            }
            if (!entry->canceled && time.frameCount() >= entry->dueFrame &&
                detail::Reached(time.time(), entry->due)) {
                due.push_back({host, entry.get()});
            }
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return std::tie(a.call->due, a.call->order) < std::tie(b.call->due, b.call->order);
    });
    for (const Due& entry : due) {
        if (!entry.call->canceled) {  // an earlier call may have canceled it
            Run(entry.host, *entry.call);
        }
    }
    RemoveCanceled();
}

void DelayedCalls::Run(const Ref<Component>& host, Call& call) {
    if (call.repeating) {
        const Time& time = world_.time();
        call.due = call.interval > 0 ? call.due + call.interval : time.time();
        call.dueFrame = time.frameCount() + 1;
    } else {
        call.canceled = true;
    }
    try {
        call.call();
    } catch (...) {
        detail::ReportHostFailure(host, call.hook.c_str(), std::current_exception());
    }
}

void DelayedCalls::RemoveCanceled() {
    // Destroyed after the lists are consistent again: a capture's destructor may add calls.
    CallList doomed;
    for (auto it = calls_.begin(); it != calls_.end();) {
        CallList& list = it->second;
        for (auto& entry : list) {
            if (entry->canceled) {
                doomed.push_back(std::move(entry));
            }
        }
        std::erase(list, nullptr);
        it = list.empty() ? calls_.erase(it) : std::next(it);
    }
}

}  // namespace Platform
