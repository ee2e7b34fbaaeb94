#pragma once

#include <memory>

#include "common/func/class_pool.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

class BuffTarget;

// Making and stacking buffs once a target has accepted a request (BuffTarget::AddBuff). Main
// thread only.
class Tool {
  public:
    // A pooled request to add a buff. Take one with ClassPool::Create<AddBuffArg>() and hand it
    // to BuffTarget::AddBuff or AddTag, which return it to the pool on every path: the caller
    // must not keep or reuse it afterwards.
    class AddBuffArg : public Common::Func::ClassPool::IPool {
      public:
        // Set by the target on the add path.
        Platform::Ref<BuffTarget> target;
        // The buff id: key of BuffData::cfgs, of the buff record and of the script attributes.
        int id = 0;
        // Seconds; below 0 the attribute "duration" (milliseconds) / 1000.
        float duration = -1;
        // At 0 or above, the stack cap of a newly made buff; below 0 the attribute "layer".
        int overlay = -1;
        // False: the new buff cannot be force-ended (it ends by its timer or count only).
        bool isNeedForceEnd = true;

        // Pool reset: duration -1, overlay -1, isNeedForceEnd true; keeps target and id.
        void Init() override;
    };

    Tool() = delete;

    // The timed add: makes the buff named by the definition of `arg->id` (or takes the held
    // one), applies the frozen-weak duration rule, then starts or re-arms it. Nothing without
    // a definition. Returns `arg` to its pool.
    QUORVEL_HIDDEN static void AddBuff(std::shared_ptr<AddBuffArg> arg);
    // The counted add: as AddBuff, but a new buff always gets a cap and no timer; its count
    // rises by one. Returns `arg` to its pool.
    QUORVEL_HIDDEN static void AddTag(std::shared_ptr<AddBuffArg> arg);
    // The same with a pooled copy of `arg` (target, id, duration, overlay, force-end flag):
    // what scripts call (`Tool.AddBuff(arg)`), so that a request a script made never enters
    // the pool and stays the script's to use again. Nothing without `arg.target`.
    static void AddBuff(const AddBuffArg& arg);
    static void AddTag(const AddBuffArg& arg);

    // A request taken from the pool with `arg`'s values; its holder returns it.
    QUORVEL_HIDDEN static std::shared_ptr<AddBuffArg> PooledCopy(const AddBuffArg& arg);
};

}  // namespace Quorvel::Buff
