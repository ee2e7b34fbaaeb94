#pragma once

#include <utility>

#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Platform {

// `member` of `owner` as a callable equal to every Bind of the same pair, that does nothing
// once `owner` is destroyed: for handlers given to delegates whose walk may go on after an
// earlier handler destroyed the owner.
template <class T, class... Args>
Function<void(Args...)> Guarded(T* owner, void (T::*member)(Args...)) {
    using Fn = Function<void(Args...)>;
    Ref<T> self(owner);
    return Fn(Fn::Bind(owner, member).id(), [self, member](Args... args) {
        if (T* alive = self.get()) {
            (alive->*member)(std::forward<Args>(args)...);
        }
    });
}

}  // namespace Platform
