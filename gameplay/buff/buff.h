#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/func/map_caches.h"
#include "gameplay/buff/effect.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

class BuffTarget;

// One active buff, a component on its target's object, held in the target's map under its
// name from its first add to its end. Timed buffs end by a delayed End on game time, counted
// ones when their count falls to 0; both can be force-ended unless `isNeedForceEnd` is false.
//
// Re-entrancy: an effect may end this buff (or others) while it starts, and the end may come
// from inside its own start (a bleed tick that kills). Once ended, a buff never starts, stacks,
// reports to the script layer or schedules anything again; only the effects that started get
// their end action; the component is disabled at once and destroyed at the end of the frame.
class Buff : public Platform::Component {
  public:
    // The buff id.
    int id = 0;
    std::string buffName;
    // False: ForceEnd refuses to end it.
    bool isNeedForceEnd = true;
    // The effects made from the definition's class types; owned by the buff.
    std::vector<std::shared_ptr<Effect>> effects;
    // The buff's attributes, each asked once from the script layer (JsTool::GetBuffAttr). Read
    // through Attr().
    Common::Func::MapCaches<std::string, float> attr;
    // The stack cap; below 0 it is taken from the attribute "layer" at the next start.
    int maxOverlay = -1;
    // Set once the stacks changed (the script layer then holds an effect for the buff).
    bool hasEffect = false;

    // The target on the buff's own object, found on first use; nothing when there is none.
    BuffTarget* target();
    // Current stacks; 0 before the first add.
    int overlay() const { return _overlay; }
    // Raises the stacks to `value` when it is within the cap and differs (then
    // JsTool::AddBuffEffect), and in every case JsTool::BuffRefresh. No call after the end.
    void setOverlay(int value);
    // The count of a counted buff.
    int tagCount() const { return _tagCount; }
    // Stores the count; at 0 or below the buff ends.
    void setTagCount(int value);
    // True from End on.
    bool ended() const { return ended_; }

    // Attribute `key` from the script layer, cached. Fails (std::logic_error) without a script
    // environment.
    float Attr(const std::string& key);
    // Starts or stacks the buff, then cancels a pending delayed End and schedules one after
    // `time` seconds of game time.
    void Init(float time);
    // Starts or stacks the buff, then raises its count by 1.
    void InitTag();
    // Lowers the count by 1 (see setTagCount).
    void ReduceTagCount();
    // Ends the buff: leaves the map, ends and returns its effects (last to first), runs the
    // end visual, reports the end to the script layer, raises "EndBuff_" + name, and is
    // destroyed. Nothing when it has ended already.
    void End();
    // False, doing nothing, when `isNeedForceEnd` is false; else cancels the delayed End, ends
    // the buff and returns true.
    bool ForceEnd();
    // List maintenance of `effects`.
    void AddEffect(std::shared_ptr<Effect> effect);
    void RemoveEffect(const std::shared_ptr<Effect>& effect);

    void OnCreate() override;
    void OnDestroy() override;

    int _overlay = 0;
    int _tagCount = 0;

  private:
    void _Init();
    void RaiseEvent(const std::string& prefix);

    Platform::Ref<BuffTarget> _target;
    bool targetLooked_ = false;
    bool ended_ = false;
    // How many effects, from the first, ran their start action.
    size_t startedEffects_ = 0;
};

}  // namespace Quorvel::Buff
