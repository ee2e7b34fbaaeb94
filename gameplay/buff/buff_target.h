#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/collections/map.h"
#include "common/event/event_target.h"
#include "common/func/flags.h"
#include "gameplay/buff/ordered_map.h"
#include "gameplay/buff/tool.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/graph/graph_machine.h"
#include "platform/reflect/markers.h"

namespace GamePlay::Func {
class AvatarPos;
}

namespace Quorvel::Buff {

class Buff;
class BuffReaction;

// The buffs of one object (an enemy or the hero): at most one buff per name, kept in the
// order of their first add. While disabled it refuses every add. Its buff events go to the
// graph machine `flow` when there is one, else to `eventTarget`. Main thread only.
class BuffTarget : public Platform::Component {
  public:
    // The object's graph machine (settings); when set, "AddBuff_" + name and "EndBuff_" + name
    // are custom events without arguments of the graphs on its scene object.
    Platform::Ref<Platform::Graph::GraphMachine> flow;
    // Where the buff events are raised without a `flow` (settings); may be nothing.
    Platform::Ref<Common::Event::EventTarget> eventTarget;
    // The anchors the buff visuals hang under (settings).
    Platform::Ref<GamePlay::Func::AvatarPos> avatarPos;
    // Per buff name, the visual action run when a buff of that name starts and when it ends.
    Common::Collections::Map<std::string, Platform::Function<void()>> AddStatePerformActions;
    Common::Collections::Map<std::string, Platform::Function<void()>> RemoveStatePerformActions;
    // The reaction table ("buffReaction"), taken when the component is created.
    Platform::Ref<BuffReaction> reaction;

    // The held buffs by name in the order of their first add, as pairs [name, buff] made at
    // the call.
    std::vector<std::pair<std::string, Buff*>> map() const;

    // When enabled: a pooled request for `buffId` with the defaults, then the add path.
    void AddBuff(int buffId);
    // The add path (see the class comment of Tool): refused while disabled or while a buff of
    // the record's Mutexbufflist is held; consumed by a reaction; else Tool::AddBuff. Fails
    // for an id without a buff record. `arg` goes back to its pool on every path.
    QUORVEL_HIDDEN void AddBuff(std::shared_ptr<Tool::AddBuffArg> arg);
    // The add path with a pooled copy of `arg`'s id, duration, overlay and force-end flag:
    // what scripts call (`target.AddBuff(arg)`), so that the caller's request stays its own
    // and may be used again.
    void AddBuff(const Tool::AddBuffArg& arg);
    // The same for counted buffs.
    void AddTag(int buffId);
    QUORVEL_HIDDEN void AddTag(std::shared_ptr<Tool::AddBuffArg> arg);
    void AddTag(const Tool::AddBuffArg& arg);
    // Puts `buff` into the map under its name; false when the name is held already.
    bool AddBuff(Buff* buff);
    // Removes the buff's name from the map when it maps to this buff.
    void RemoveBuff(Buff* buff);
    bool HasBuff(const std::string& buffName) const;
    // By the Model name of the buff record of `buffId`; fails for an id without a record.
    bool HasBuff(int buffId) const;
    bool HasBuff(Buff* buff) const;
    // True when any entry that is not empty is held, scanning from the last to the first.
    bool HasBuff(const std::vector<std::string>& buffNames) const;
    // The held buff, or nothing.
    Buff* GetBuff(const std::string& buffName) const;
    // Force-ends the held buff of that name, if any.
    void EndBuff(const std::string& buffName);
    // By the record's Model name; fails for an id without a record.
    void EndBuff(int buffId);
    // Lowers the held buff's count by 1, ending it at 0 or below; nothing when not held.
    void EndTag(const std::string& buffName);
    void EndTag(int buffId);
    // Force-ends every held buff, from the last held to the first; buffs that cannot be
    // force-ended stay. Buffs added by effects during the walk are not part of it.
    void EndAllBuffs();
    // The same; returns the names of every buff held when it started, also those that stay.
    Common::Func::Flags<std::string> EndAllBuffsWithFlags();
    // Run the start or end visual action registered for the buff's name, if any.
    void AddBuffPerformAction(Buff* buff);
    void RemoveBuffPerformAction(Buff* buff);

    void OnCreate() override;

  private:
    // The add path shared by AddBuff and AddTag.
    void Add(std::shared_ptr<Tool::AddBuffArg> arg,
             void (*make)(std::shared_ptr<Tool::AddBuffArg>));
    std::vector<Platform::Ref<Buff>> HeldInOrder() const;

    // The held buffs by name, in the order of their first add.
    OrderedMap<std::string, Platform::Ref<Buff>> held_;
};

// On a collider's object: the buff target its touches reach (settings).
class BuffTargetCollector : public Platform::Component {
  public:
    Platform::Ref<BuffTarget> buffTarget;
};

}  // namespace Quorvel::Buff
