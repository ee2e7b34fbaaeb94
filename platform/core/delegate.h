#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/function.h"

namespace Platform {

template <class Sig>
class Delegate;

// A multicast delegate: callables in the order added. Invoke calls the callables registered
// when it starts; a failure (exception) of one ends the call and reaches the caller. Copies share
// their list until one of them changes. Main thread only: the list's use count is not atomic, so
// that a call costs no more than a loop over the callables.
template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    using FunctionType = Function<R(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    Delegate(FunctionType fn) { Add(std::move(fn)); }
    Delegate(const Delegate& other) : shared_(other.shared_) {
        if (shared_) {
            ++shared_->users;
        }
    }
    Delegate(Delegate&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    Delegate& operator=(const Delegate& other) {
        if (this == &other) {
            return *this;
        }
        Delegate copy(other);
        std::swap(shared_, copy.shared_);
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept {
        Delegate taken(std::move(other));
        std::swap(shared_, taken.shared_);
        return *this;
    }
    ~Delegate() { Release(shared_); }

    // Appends; adding the same function twice makes it run twice; a null function is ignored.
    void Add(FunctionType fn) {
        if (fn) {
            Writable().push_back(std::move(fn));
        }
    }
    // Removes the last entry equal to `fn`; false when there is none.
    bool Remove(const FunctionType& fn) {
        if (!shared_) {
            return false;
        }
        const List& current = shared_->list;
        for (auto it = current.rbegin(); it != current.rend(); ++it) {
            if (*it == fn) {
                size_t index = static_cast<size_t>(std::distance(it, current.rend())) - 1;
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return true;
            }
        }
        return false;
    }
    void Clear() { Release(std::exchange(shared_, nullptr)); }

    Delegate& operator=(FunctionType fn) {
        Clear();
        Add(std::move(fn));
        return *this;
    }
    Delegate& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }
    Delegate& operator+=(FunctionType fn) {
        Add(std::move(fn));
        return *this;
    }
    Delegate& operator-=(const FunctionType& fn) {
        Remove(fn);
        return *this;
    }

    bool empty() const { return !shared_ || shared_->list.empty(); }
    size_t count() const { return shared_ ? shared_->list.size() : 0; }
    explicit operator bool() const { return !empty(); }
    const std::vector<FunctionType>& functions() const {
        static const List none;
        return shared_ ? shared_->list : none;
    }
    // The identity of the list as it is now: it changes with every change to the list, and no
    // two lists of this type share one. 0 when there is no list.
    uint64_t version() const { return shared_ ? shared_->version : 0; }

    // Calls every callable; returns the last one's result (a default value when empty).
    R Invoke(Args... args) const {
        if (empty()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        // The list as it is now: a callable that changes this delegate changes a copy.
        Snapshot snapshot(shared_);
        const List& list = snapshot.shared->list;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            list[i](args...);
        }
        return list.back()(std::forward<Args>(args)...);
    }
    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    // Calls `visit(function)` for every callable registered now, in order, under the same rules
    // as Invoke: changes made meanwhile apply to later calls.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        WithCallables([&](const std::vector<FunctionType>& list) {
            for (const FunctionType& fn : list) {
                visit(fn);
            }
        });
    }

    // Calls `visit(list)` once with the callables registered now, in order, when there are any.
    // The list stays as it is while `visit` runs, under the same rules as Invoke, and outlives
    // this delegate should a callable destroy it.
    template <class Visit>
    void WithCallables(Visit&& visit) const {
        if (empty()) {
            return;
        }
        Snapshot snapshot(shared_);
        const List& list = snapshot.shared->list;
        visit(list);
    }

  private:
    using List = std::vector<FunctionType>;
    struct Shared {
        List list;
        size_t users = 1;  // delegates and calls under way that hold this list
        uint64_t version = 0;
    };
    // Holds a list for the length of a call.
    struct Snapshot {
        explicit Snapshot(Shared* held) : shared(held) { ++shared->users; }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        ~Snapshot() { Release(shared); }
        Shared* shared;
    };

    static void Release(Shared* shared) {
        if (shared && --shared->users == 0) {
            Free(shared);
        }
    }
    // Out of line: the compiler cannot follow the use count, and would otherwise take the
    // delegate's own release after a call's for a use after free.
    [[gnu::noinline]] static void Free(Shared* shared) { delete shared; }

    // The list to change: a copy when a call under way (or a copy of this delegate) shares it.
    List& Writable() {
        if (!shared_) {
            shared_ = new Shared();
        } else if (shared_->users > 1) {
            Shared* copy = new Shared{shared_->list};
            Release(std::exchange(shared_, copy));
        }
        shared_->version = ++lastVersion_;
        return shared_->list;
    }

    Shared* shared_ = nullptr;
    static inline uint64_t lastVersion_ = 0;
};

}  // namespace Platform
