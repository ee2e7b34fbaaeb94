#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

// Identity of a callable: two callables are equal when they call the same function on the
// same target. Free functions use their address, bound members (object, member), script
// functions (environment, function object); a plain lambda gets a fresh token that its
// copies share.
struct CallableId {
    const void* target = nullptr;
    uintptr_t function = 0;
    uintptr_t extra = 0;

    // Without branches: every keyed trigger compares one identity.
    bool operator==(const CallableId& other) const {
        return ((reinterpret_cast<uintptr_t>(target) ^ reinterpret_cast<uintptr_t>(other.target)) |
                (function ^ other.function) | (extra ^ other.extra)) == 0;
    }
    bool isNull() const { return target == nullptr && function == 0 && extra == 0; }
};

// A fresh identity, never handed out twice.
CallableId NewCallableToken();

namespace detail {

// How an argument travels from Function::operator() to the stored callable: scalars by value
// (in registers), everything else as a reference to the call's own copy.
template <class A>
using PassedAs = std::conditional_t<std::is_scalar_v<A>, A, A&&>;

// Room for a callable kept inside a Function: three pointers, enough for a bound member, a
// script function handle or a lambda with a few captures. Larger ones live on the heap.
struct CallableStorage {
    alignas(void*) unsigned char bytes[3 * sizeof(void*)];
};

template <class F>
constexpr bool kStoredInline =
    sizeof(F) <= sizeof(CallableStorage) &&
    alignof(F) <= alignof(CallableStorage) && std::is_nothrow_move_constructible_v<F>;

// Copies, moves and destroys the callable of one type held in a CallableStorage.
struct CallableOps {
    void (*copy)(const CallableStorage& from, CallableStorage& to);
    void (*move)(CallableStorage& from, CallableStorage& to) noexcept;  // `from` is left empty
    void (*destroy)(CallableStorage& storage) noexcept;
};

template <class F>
struct StoredCallable {
    static F& Get(CallableStorage& storage) {
        if constexpr (kStoredInline<F>) {
            return *std::launder(reinterpret_cast<F*>(storage.bytes));
        } else {
            F* held;
            std::memcpy(&held, storage.bytes, sizeof(held));
            return *held;
        }
    }
    template <class G>
    static void Create(CallableStorage& storage, G&& callable) {
        if constexpr (kStoredInline<F>) {
            ::new (static_cast<void*>(storage.bytes)) F(std::forward<G>(callable));
        } else {
            F* held = new F(std::forward<G>(callable));
            std::memcpy(storage.bytes, &held, sizeof(held));
        }
    }
    static void Copy(const CallableStorage& from, CallableStorage& to) {
        Create(to, Get(const_cast<CallableStorage&>(from)));
    }
    static void Move(CallableStorage& from, CallableStorage& to) noexcept {
        if constexpr (kStoredInline<F>) {
            Create(to, std::move(Get(from)));
            Get(from).~F();
        } else {
            std::memcpy(to.bytes, from.bytes, sizeof(F*));
        }
    }
    static void Destroy(CallableStorage& storage) noexcept {
        if constexpr (kStoredInline<F>) {
            Get(storage).~F();
        } else {
            delete &Get(storage);
        }
    }
    static constexpr CallableOps kOps{&Copy, &Move, &Destroy};
};

// An empty std::function or a null function pointer makes an empty Function.
template <class F>
bool IsEmptyCallable(const F& callable) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
        return callable == nullptr;
    } else if constexpr (
        requires { static_cast<bool>(callable); } && requires { callable == nullptr; }) {
        return callable == nullptr;
    } else {
        return false;
    }
}

}  // namespace detail

template <class Sig>
class Function;

// A single callable with an identity, so that "remove the same function" works. The callable
// is kept inside the Function when it is small (see CallableStorage), and a call goes straight
// to it through one function pointer. Calling an empty Function throws std::bad_function_call.
template <class R, class... Args>
class Function<R(Args...)> {
  public:
    Function() = default;
    Function(std::nullptr_t) {}

    Function(R (*fn)(Args...)) {
        if (fn) {
            Store(fn);
            id_.function = reinterpret_cast<uintptr_t>(fn);
        }
    }

    // Any callable under an explicit identity; an empty std::function or a null pointer makes
    // an empty Function (with that identity).
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Function> &&
                                       std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    Function(CallableId id, F&& fn) : id_(id) {
        if (!detail::IsEmptyCallable(fn)) {
            Store(std::forward<F>(fn));
        }
    }

    // A lambda or functor: a fresh identity.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Function> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Function(F&& fn) : Function(NewCallableToken(), std::forward<F>(fn)) {}

    Function(const Function& other) : id_(other.id_) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
            invoke_ = other.invoke_;
        }
    }
    Function(Function&& other) noexcept : invoke_(other.invoke_), id_(other.id_) {
        if (other.ops_) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
            other.invoke_ = &ThrowEmpty;
        }
    }
    Function& operator=(const Function& other) {
        if (this != &other) {
            Function copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(other.storage_, storage_);
                ops_ = std::exchange(other.ops_, nullptr);
            }
            invoke_ = std::exchange(other.invoke_, &ThrowEmpty);
            id_ = other.id_;
        }
        return *this;
    }
    ~Function() { Reset(); }

    // `member` called on `object`; equal to every other binding of the same pair.
    template <class T, class M>
    static Function Bind(T* object, M member) {
        static_assert(std::is_member_function_pointer_v<M>);
        CallableId id;
        id.target = object;
        uintptr_t words[2] = {0, 0};
        std::memcpy(words, &member,
                    sizeof(member) < sizeof(words) ? sizeof(member) : sizeof(words));
        id.function = words[0];
        id.extra = words[1];
        return Function(id, [object, member](Args... args) -> R {
            return (object->*member)(std::forward<Args>(args)...);
        });
    }

    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }
    explicit operator bool() const { return ops_ != nullptr; }
    bool operator==(const Function& other) const {
        return (ops_ != nullptr) == (other.ops_ != nullptr) && id_ == other.id_;
    }
    bool operator==(std::nullptr_t) const { return ops_ == nullptr; }
    const CallableId& id() const { return id_; }

  private:
    using Invoke = R (*)(detail::CallableStorage&, detail::PassedAs<Args>...);

    template <class F>
    static R InvokeStored(detail::CallableStorage& storage, detail::PassedAs<Args>... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(detail::StoredCallable<F>::Get(storage),
                        std::forward<detail::PassedAs<Args>>(args)...);
        } else {
            return std::invoke(detail::StoredCallable<F>::Get(storage),
                               std::forward<detail::PassedAs<Args>>(args)...);
        }
    }
    [[noreturn]] static R ThrowEmpty(detail::CallableStorage&, detail::PassedAs<Args>...) {
        throw std::bad_function_call();
    }

    template <class G>
    void Store(G&& callable) {
        using F = std::decay_t<G>;
        detail::StoredCallable<F>::Create(storage_, std::forward<G>(callable));
        ops_ = &detail::StoredCallable<F>::kOps;
        invoke_ = &InvokeStored<F>;
    }
    void Reset() noexcept {
        if (ops_) {
            std::exchange(ops_, nullptr)->destroy(storage_);
            invoke_ = &ThrowEmpty;
        }
    }

    // The call goes first: a trigger reads it and the storage, both in one cache line.
    Invoke invoke_ = &ThrowEmpty;
    mutable detail::CallableStorage storage_;
    const detail::CallableOps* ops_ = nullptr;  // null when empty
    CallableId id_;
};

}  // namespace Platform
