#pragma once

#include "common/func/class_pool.h"
#include "platform/core/delegate.h"

namespace Quorvel::Buff {

// What one class type of a buff does to its holder: an action when the buff first starts and
// one when it ends, either of which may be none. Pooled (ClassPool); made by the
// EffectFactory, owned by its buff and returned to the pool when the buff ends.
class Effect : public Common::Func::ClassPool::IPool {
  public:
    Platform::Function<void()> OnEffectStart;
    Platform::Function<void()> OnEffectEnd;

    // Pool reset: clears both actions.
    void Init() override {
        OnEffectStart = nullptr;
        OnEffectEnd = nullptr;
    }
};

}  // namespace Quorvel::Buff
