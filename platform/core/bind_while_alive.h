#pragma once

#include <utility>

#include "platform/core/function.h"
#include "platform/core/ref.h"

namespace Platform {

namespace detail {

template <class Sig>
struct WhileAlive;

template <class... Args>
struct WhileAlive<void(Args...)> {
    template <class T, class M>
    static Function<void(Args...)> Bind(T* object, M member) {
        using Fn = Function<void(Args...)>;
        return Fn(Fn::Bind(object, member).id(), [self = Ref<T>(object), member](Args... args) {
            if (T* alive = self.get()) {
                (alive->*member)(std::forward<Args>(args)...);
            }
        });
    }
};

}  // namespace detail

// `member` called on `object` while the object lives; once it is destroyed the call does
// nothing, so a copy kept elsewhere (a script holding a delegate) cannot reach freed memory.
// It equals Function<Sig>::Bind(object, member): removing either from a delegate removes it.
template <class Sig, class T, class M>
Function<Sig> BindWhileAlive(T* object, M member) {
    return detail::WhileAlive<Sig>::Bind(object, member);
}

}  // namespace Platform
