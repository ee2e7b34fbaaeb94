/*
 * Runs the life of one buff. Init or InitTag enters it in the target's map, starts its effects and
 * adds a stack; End closes it, reached by the delayed call, a count of 0 or a forced end. Effect
 * actions and script calls can re-enter the buff, so the starting and stacking code tests ended_
 * again after them. startedEffects_ divides the effect list into those whose start has run and the
 * rest. Destruction without an end takes a shorter path in OnDestroy.
 */
#include "gameplay/buff/buff.h"

#include <algorithm>
#include <stdexcept>

#include "gameplay/buff/buff_stats.h"
#include "gameplay/buff/buff_target.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/graph/graph_machine.h"
#include "platform/tasks/scheduler.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Buff {
namespace {

// Scheduling and cancelling the delayed end must both use this name, or a restart would leave the
// old call pending.
constexpr const char* kEndCall = "End";

}  // namespace

void Buff::OnCreate() {
    // A script may keep a copy of getFunc: once the buff is destroyed it answers 0.
    attr.getFunc = [self = Platform::Ref<Buff>(this)](std::string key) -> float {
        const Buff* buff = self.get();
        if (!buff) {
            return 0;
        }
        JsTool* tool = JsTool::ins();
        if (!tool) {
            throw std::logic_error("Buff: attribute \"" + key + "\" of buff " +
                                   std::to_string(buff->id) + " read without a script environment");
        }
        return tool->GetBuffAttr(buff->id, key);
    };
}

void Buff::OnDestroy() {
    // Stands before the ended test so that it also happens after a normal End.
    attr.getFunc = nullptr;
    if (ended_) {
        return;
    }
    // Destroyed with its object, without an end: leave the map and give the effects back
    // without running their end actions, whose holder is going too.
    ended_ = true;
    // Reads the stored reference instead of calling target(), which could start a lookup on an
    // object being destroyed. A buff that was never started has no stored target and nothing to
    // leave.
    if (BuffTarget* t = _target.get()) {
        t->RemoveBuff(this);
    }
    for (std::shared_ptr<Effect>& effect : effects) {
        effect->Init();
        Common::Func::ClassPool::Recover(std::move(effect));
    }
    effects.clear();
}

BuffTarget* Buff::target() {
    // The lookup runs once and a miss is remembered too, so a target component added later is not
    // picked up.
    if (!targetLooked_) {
        targetLooked_ = true;
        _target = Platform::Ref<BuffTarget>(entity().GetComponent<BuffTarget>());
    }
    return _target.get();
}

float Buff::Attr(const std::string& key) {
    return attr.GetVal(key);
}

void Buff::setOverlay(int value) {
    if (ended_) {
        return;
    }
    JsTool* tool = JsTool::ins();
    // A value above the cap leaves the stacks alone but still reaches the refresh below. With a
    // cap of 3, going from 3 to 4 changes nothing and only refreshes.
    if (value <= maxOverlay && value != _overlay) {
        _overlay = value;
        hasEffect = true;
        if (tool) {
            tool->AddBuffEffect(id, value);
        }
    }
    // ended_ is read again because the script call above may have ended the buff.
    if (tool && !ended_) {
        tool->BuffRefresh(id);
    }
}

void Buff::setTagCount(int value) {
    _tagCount = value;
    if (value <= 0) {
        End();
    }
}

void Buff::_Init() {
    BuffTarget* t = target();
    // Effects and the "AddBuff_" event belong to a start that AddBuff accepts; when it returns
    // false, or there is no target, only the stacking below runs.
    if (t && t->AddBuff(this)) {
        t->AddBuffPerformAction(this);
        // An effect's start may end this buff (a bleed tick that kills): then the later
        // effects never start, and nothing more of the start runs.
        while (!ended_ && startedEffects_ < effects.size()) {
            // The index moves on before the start action runs, so an End from inside that action
            // counts this effect as started and runs its end action. The local copy keeps the
            // effect alive while End empties the list.
            std::shared_ptr<Effect> effect = effects[startedEffects_++];
            if (effect->OnEffectStart) {
                effect->OnEffectStart();
            }
        }
        if (ended_) {
            return;
        }
        RaiseEvent("AddBuff_");
    }
    if (ended_) {
        return;
    }
    // Once the attribute gives 0 or more, the cap stays and later starts skip this; a negative
    // value is asked for again at the next start.
    if (maxOverlay < 0) {
        attr.ClearAttr("layer");
        maxOverlay = Platform::TruncateToInt(Attr("layer"));
    }
    // The first start takes the stacks from 0 to 1. With a cap of 1, a second start asks for 2,
    // stays at 1 and refreshes.
    setOverlay(Platform::WrapAdd(_overlay, 1));
}

void Buff::Init(float time) {
    _Init();
    if (ended_) {
        return;
    }
    // Cancelling first makes the time run from the latest start: a 5 second buff restarted after 3
    // seconds ends at 8, not at 5.
    Platform::CancelInvoke(*this, kEndCall);
    Platform::Invoke(*this, kEndCall, time, [this] { End(); });
}

void Buff::InitTag() {
    _Init();
    if (!ended_) {
        // Each start adds one to the count, so two starts need two ReduceTagCount calls before the
        // buff ends.
        setTagCount(Platform::WrapAdd(_tagCount, 1));
    }
}

void Buff::ReduceTagCount() {
    setTagCount(Platform::WrapSub(_tagCount, 1));
}

void Buff::End() {
    if (ended_) {
        return;
    }
    // Set before anything else runs, so an End called from the map removal, an end action or a
    // script returns at once.
    ended_ = true;
    Platform::CancelInvoke(*this, kEndCall);
    BuffTarget* t = target();
    if (t) {
        t->RemoveBuff(this);
    }
    // The list is moved to a local so that end actions which add or remove effects cannot disturb
    // the loop.
    std::vector<std::shared_ptr<Effect>> ending = std::move(effects);
    effects.clear();
    for (size_t i = ending.size(); i-- > 0;) {
        std::shared_ptr<Effect>& effect = ending[i];
        // With three effects of which one started, only index 0 runs its end action, yet all three
        // go back to the pool.
        if (i < startedEffects_ && effect->OnEffectEnd) {
            effect->OnEffectEnd();
        }
        effect->Init();
        Common::Func::ClassPool::Recover(std::move(effect));
    }
    // The end actions may have destroyed the target.
    t = _target.get();
    if (t) {
        t->RemoveBuffPerformAction(this);
    }
    if (hasEffect) {
        if (JsTool* tool = JsTool::ins()) {
            tool->RemoveBuffEffect(id);
        }
    }
    RaiseEvent("EndBuff_");
    ++BuffStats::ins().ended;
    // Disabling stops the routines hosted on the buff (bleed ticks, paralysis rolls) now; the
    // component itself goes at the end of the frame.
    setEnabled(false);
    Platform::Destroy(this);
}

bool Buff::ForceEnd() {
    if (!isNeedForceEnd) {
        return false;
    }
    Platform::CancelInvoke(*this, kEndCall);
    End();
    return true;
}

void Buff::AddEffect(std::shared_ptr<Effect> effect) {
    if (effect) {
        effects.push_back(std::move(effect));
    }
}

void Buff::RemoveEffect(const std::shared_ptr<Effect>& effect) {
    auto found = std::find(effects.begin(), effects.end(), effect);
    if (found == effects.end()) {
        return;
    }
    size_t index = static_cast<size_t>(found - effects.begin());
    // Keeps the border between started and waiting effects in place: with two started, removing
    // index 0 leaves one. Without this, the next waiting effect would count as started and never
    // get its start action.
    if (index < startedEffects_) {
        --startedEffects_;
    }
    effects.erase(found);
}

void Buff::RaiseEvent(const std::string& prefix) {
    BuffTarget* t = _target.get();
    if (!t) {
        return;
    }
    // A flow graph on the target takes precedence; eventTarget is used only when there is none.
    // The event name is the prefix plus the buff name, such as "AddBuff_Frozen".
    if (Platform::Graph::GraphMachine* flow = t->flow.get()) {
        Platform::Graph::GraphMachine::Trigger(&flow->entity(), prefix + buffName, {});
    } else if (t->eventTarget) {
        t->eventTarget->Trigger(prefix + buffName);
    }
}

}  // namespace Quorvel::Buff
