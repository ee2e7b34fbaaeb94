/*
 * Holds the buffs of one object and decides whether a new one may join them. A request passes the
 * enabled test, the exclusion list and the reaction table in that order, and only then reaches the
 * maker in Tool. The map itself changes only in the AddBuff and RemoveBuff overloads that take a
 * buff; the ending calls just tell a held buff to end. Buffs are keyed by name, so calls that take
 * an id first look up its record for the name.
 */
#include "gameplay/buff/buff_target.h"

#include "common/func/class_pool.h"
#include "gameplay/buff/arg_lease.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_perform.h"
#include "gameplay/buff/buff_reaction.h"
#include "gameplay/buff/buff_record.h"
#include "gameplay/buff/buff_stats.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Buff {

void BuffTarget::OnCreate() {
    if (BuffPerform* perform = BuffPerform::ins()) {
        perform->Process(this);
    } else {
        Platform::Log::Error("BuffTarget: no settings asset \"buffPerform\"; " + entity().name() +
                             " shows no buff visuals");
    }
    // Looked up once, at creation; Add tests the reference on each call and skips reactions when
    // it is empty.
    reaction = Platform::Ref<BuffReaction>(BuffReaction::ins());
    if (!reaction) {
        Platform::Log::Error("BuffTarget: no settings asset \"buffReaction\"; buffs on " +
                             entity().name() + " never react");
    }
}

void BuffTarget::AddBuff(int buffId) {
    // Add makes the same test, but checking here avoids taking a request from the pool only to
    // return it.
    if (!enabled()) {
        return;
    }
    AddBuff(Common::Func::ClassPool::Create<Tool::AddBuffArg>(
        [buffId](Tool::AddBuffArg& arg) { arg.id = buffId; }));
}

void BuffTarget::AddBuff(std::shared_ptr<Tool::AddBuffArg> arg) {
    Add(std::move(arg), &Tool::AddBuff);
}

void BuffTarget::AddBuff(const Tool::AddBuffArg& arg) {
    AddBuff(Tool::PooledCopy(arg));
}

void BuffTarget::AddTag(int buffId) {
    if (!enabled()) {
        return;
    }
    AddTag(Common::Func::ClassPool::Create<Tool::AddBuffArg>(
        [buffId](Tool::AddBuffArg& arg) { arg.id = buffId; }));
}

void BuffTarget::AddTag(std::shared_ptr<Tool::AddBuffArg> arg) {
    Add(std::move(arg), &Tool::AddTag);
}

void BuffTarget::AddTag(const Tool::AddBuffArg& arg) {
    AddTag(Tool::PooledCopy(arg));
}

void BuffTarget::Add(std::shared_ptr<Tool::AddBuffArg> request,
                     void (*make)(std::shared_ptr<Tool::AddBuffArg>)) {
    // The lease takes the request before the first test, so each early return, and a failing
    // record lookup, gives it back to the pool.
    ArgLease arg(std::move(request));
    if (!arg || !enabled()) {
        return;
    }
    BuffRecord record(arg->id);
    const auto& mutex = record.record.Mutexbufflist();
    // One held entry is enough to refuse. This runs before the reaction check, so an excluded buff
    // cannot set off a reaction or use up a held partner.
    for (size_t i = mutex.size(); i-- > 0;) {
        if (HasBuff(mutex[i])) {
            return;
        }
    }
    // Set before make, which receives nothing but the request and so has to learn the target from
    // it.
    arg->target = Platform::Ref<BuffTarget>(this);
    if (BuffReaction* table = reaction.get(); table && table->Check(this, arg->id)) {
        ++BuffStats::ins().reacted;
        return;
    }
    // Release passes ownership on, so the lease no longer returns the request itself. The function
    // given as make is the only difference between plain and counted buffs.
    make(arg.Release());
}

bool BuffTarget::AddBuff(Buff* buff) {
    if (!buff) {
        return false;
    }
    if (Platform::Ref<Buff>* held = held_.Find(buff->buffName)) {
        if (*held) {
            return false;
        }
        // A buff destroyed with its object without ending leaves nothing to keep.
        held_.Erase(buff->buffName);
    }
    return held_.Insert(buff->buffName, Platform::Ref<Buff>(buff));
}

void BuffTarget::RemoveBuff(Buff* buff) {
    if (!buff) {
        return;
    }
    Platform::Ref<Buff>* held = held_.Find(buff->buffName);
    // The identity test protects a successor: if buff B has taken the name since A was held,
    // removing A leaves B in place. An empty reference is erased whichever buff asks.
    if (held && (!*held || held->get() == buff)) {
        held_.Erase(buff->buffName);
    }
}

Buff* BuffTarget::GetBuff(const std::string& buffName) const {
    const Platform::Ref<Buff>* held = held_.Find(buffName);
    // A name that is not in the map and a name whose buff was destroyed both give nullptr, so the
    // HasBuff overloads treat them alike.
    return held ? held->get() : nullptr;
}

bool BuffTarget::HasBuff(const std::string& buffName) const {
    return GetBuff(buffName) != nullptr;
}

bool BuffTarget::HasBuff(int buffId) const {
    return HasBuff(BuffRecord(buffId).Model());
}

bool BuffTarget::HasBuff(Buff* buff) const {
    return buff && HasBuff(buff->buffName);
}

bool BuffTarget::HasBuff(const std::vector<std::string>& buffNames) const {
    for (size_t i = buffNames.size(); i-- > 0;) {
        if (!buffNames[i].empty() && HasBuff(buffNames[i])) {
            return true;
        }
    }
    return false;
}

void BuffTarget::EndBuff(const std::string& buffName) {
    if (Buff* buff = GetBuff(buffName)) {
        buff->ForceEnd();
    }
}

void BuffTarget::EndBuff(int buffId) {
    EndBuff(BuffRecord(buffId).Model());
}

void BuffTarget::EndTag(const std::string& buffName) {
    if (Buff* buff = GetBuff(buffName)) {
        buff->ReduceTagCount();
    }
}

void BuffTarget::EndTag(int buffId) {
    EndTag(BuffRecord(buffId).Model());
}

std::vector<std::pair<std::string, Buff*>> BuffTarget::map() const {
    std::vector<std::pair<std::string, Buff*>> held;
    for (const auto& entry : held_.entries()) {
        // Entries whose buff was destroyed are left out, so the result can be shorter than the
        // map.
        if (Buff* buff = entry.val.get()) {
            held.emplace_back(entry.key, buff);
        }
    }
    return held;
}

std::vector<Platform::Ref<Buff>> BuffTarget::HeldInOrder() const {
    std::vector<Platform::Ref<Buff>> held;
    held.reserve(held_.size());
    for (const auto& entry : held_.entries()) {
        // Empty references are copied too; the caller has to resolve each one when it gets to it.
        held.push_back(entry.val);
    }
    return held;
}

void BuffTarget::EndAllBuffs() {
    // A snapshot: the end actions may end other held buffs (skipped once ended) or add new
    // ones (left alone).
    std::vector<Platform::Ref<Buff>> held = HeldInOrder();
    // Held a, b, c are ended as c, b, a. Each reference is resolved only at its turn, so a buff
    // destroyed by an earlier end is passed over.
    for (size_t i = held.size(); i-- > 0;) {
        if (Buff* buff = held[i].get(); buff && !buff->ended()) {
            buff->ForceEnd();
        }
    }
}

Common::Func::Flags<std::string> BuffTarget::EndAllBuffsWithFlags() {
    Common::Func::Flags<std::string> names;
    // The names are gathered first because ending the buffs may shrink the map.
    for (const auto& entry : held_.entries()) {
        if (entry.val) {
            names.Set(entry.key);
        }
    }
    EndAllBuffs();
    return names;
}

void BuffTarget::AddBuffPerformAction(Buff* buff) {
    if (!buff) {
        return;
    }
    auto it = AddStatePerformActions.find(buff->buffName);
    // A name can be registered with an empty action, so both the entry and the action are tested
    // before the call.
    if (it != AddStatePerformActions.end() && it->second) {
        it->second();
    }
}

void BuffTarget::RemoveBuffPerformAction(Buff* buff) {
    if (!buff) {
        return;
    }
    auto it = RemoveStatePerformActions.find(buff->buffName);
    if (it != RemoveStatePerformActions.end() && it->second) {
        it->second();
    }
}

}  // namespace Quorvel::Buff
