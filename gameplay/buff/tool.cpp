#include "gameplay/buff/tool.h"

#include <vector>

#include "gameplay/buff/arg_lease.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_data.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_stats.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/effect_factory.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace Quorvel::Buff {
namespace {

// The held buff of the definition's name, or a new one with its effects (made from the class
// types, last to first); `isNew` tells which. Nothing without a target or a definition, or
// when the buff cannot start (no creation hook on an inactive object).
Buff* TakeOrMake(const Tool::AddBuffArg& arg, bool& isNew) {
    BuffTarget* target = arg.target.get();
    const Data::BuffData::Data* definition = target ? Data::BuffData::Find(arg.id) : nullptr;
    if (!definition) {
        return nullptr;
    }
    // Copies: making effects asks the script layer, which may change the catalogue meanwhile.
    std::string name = definition->buffName;
    std::vector<int> types = definition->types;
    Buff* held = target->GetBuff(name);
    isNew = !held;
    if (held) {
        ++BuffStats::ins().stacked;
        return held;
    }
    Buff* buff = target->entity().AddComponent<Buff>([&](Buff& b) {
        b.id = arg.id;
        b.buffName = name;
        b.isNeedForceEnd = arg.isNeedForceEnd;
        if (arg.overlay >= 0) {
            b.maxOverlay = arg.overlay;
        }
    });
    if (!buff->created()) {
        // On an inactive object the buff cannot read its attributes, so it never starts: drop
        // it rather than leave a component that no holder knows.
        Platform::Destroy(buff);
        return nullptr;
    }
    ++BuffStats::ins().added;
    Platform::Ref<Buff> made(buff);
    for (size_t i = types.size(); made && i-- > 0;) {
        if (std::shared_ptr<Effect> effect = EffectFactory::Make(types[i], *buff)) {
            buff->AddEffect(std::move(effect));
        }
    }
    return made.get();
}

// A freeze while frozen-weak is held lasts "duration" / 1000 s at overlay 0, and
// "duration" / (overlay x 2000) s above.
void ApplyFrozenWeak(BuffTarget& target, Buff& frozen, Tool::AddBuffArg& arg) {
    if (arg.id != kFrozenId || !target.HasBuff(kFrozenWeakId)) {
        return;
    }
    Buff* weak = target.GetBuff(kFrozenWeakName);
    int overlay = weak ? weak->overlay() : 0;
    float divisor = overlay <= 0 ? 1000.0f : static_cast<float>(Platform::WrapMul(overlay, 2000));
    arg.duration = frozen.Attr("duration") / divisor;
}

}  // namespace

void Tool::AddBuffArg::Init() {
    duration = -1;
    overlay = -1;
    isNeedForceEnd = true;
}

void Tool::AddBuff(std::shared_ptr<AddBuffArg> request) {
    ArgLease arg(std::move(request));
    bool isNew = false;
    Buff* buff = arg ? TakeOrMake(*arg, isNew) : nullptr;
    if (!buff) {
        return;
    }
    ApplyFrozenWeak(*arg->target.get(), *buff, *arg);
    float time = arg->duration < 0 ? buff->Attr("duration") / 1000 : arg->duration;
    buff->Init(time);
}

void Tool::AddTag(std::shared_ptr<AddBuffArg> request) {
    ArgLease arg(std::move(request));
    bool isNew = false;
    Buff* buff = arg ? TakeOrMake(*arg, isNew) : nullptr;
    if (!buff) {
        return;
    }
    if (isNew) {
        buff->maxOverlay =
            arg->overlay >= 0 ? arg->overlay : Platform::TruncateToInt(buff->Attr("layer"));
    }
    buff->InitTag();
}

std::shared_ptr<Tool::AddBuffArg> Tool::PooledCopy(const AddBuffArg& arg) {
    return Common::Func::ClassPool::Create<AddBuffArg>([&arg](AddBuffArg& copy) {
        copy.target = arg.target;
        copy.id = arg.id;
        copy.duration = arg.duration;
        copy.overlay = arg.overlay;
        copy.isNeedForceEnd = arg.isNeedForceEnd;
    });
}

void Tool::AddBuff(const AddBuffArg& arg) {
    AddBuff(PooledCopy(arg));
}

void Tool::AddTag(const AddBuffArg& arg) {
    AddTag(PooledCopy(arg));
}

}  // namespace Quorvel::Buff
