/*
 * Turns the arrival of a buff on a target that already holds a partner buff into a single
 * reaction. Loading an asset appends its processes to one static list and rebuilds two lookup maps
 * from it; Check walks those maps for a new buff, runs one process and then ends the held partner.
 * Processes that have to wait start a coroutine and return, so the partner's end does not wait for
 * them. Such coroutines keep references to the target or enemy and test them again after each
 * wait.
 */
#include "gameplay/buff/buff_reaction.h"

#include <utility>

#include "common/utils/waits.h"
#include "gameplay/buff/arg_lease.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/enemy/processors/event_processor.h"
#include "gameplay/enemy/processors/settings_asset.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Buff {
namespace {

// Every registered process in load order; the two maps are rebuilt from it.
SettingsRegistrations<BuffReaction::SpProcess>& Registrations() {
    // Allocated once and never deleted, so the list stays valid for assets that load or go at any
    // time, including during shutdown.
    static auto* registrations = new SettingsRegistrations<BuffReaction::SpProcess>();
    return *registrations;
}

// Starts from empty maps, so a reloaded asset leaves no stale pair behind. Each process is entered
// in both directions: with buff1 = 3 and buff2 = 5, adding 3 while 5 is held and adding 5 while 3
// is held both find it.
void Rebuild() {
    BuffReaction::mapReaction.clear();
    BuffReaction::mapProcess.clear();
    for (const auto& entry : Registrations().entries) {
        const BuffReaction::SpProcess& p = *entry.item;
        BuffReaction::mapProcess.Set(p.sp, entry.item);
        BuffReaction::GetReactionSps(p.buff1, p.buff2).push_back(p.sp);
        BuffReaction::GetReactionSps(p.buff2, p.buff1).push_back(p.sp);
    }
}

// One bullet of emitter `emitterId` at the target's position; false when the hub lacks it.
bool FireAt(int emitterId, const BuffTarget& target) {
    Env* env = Env::ins();
    Skill::Emitter* emitter = env ? env->emitters.Get(emitterId).get() : nullptr;
    if (!emitter) {
        return false;
    }
    emitter->CreateBullet(target.transform().position());
    return true;
}

// The series is taken by value because the coroutine outlives the call that starts it, and the
// process that owns the original list may be replaced during a wait.
Platform::Task<void> RunDropBullets(Platform::Ref<BuffTarget> target,
                                    std::vector<BuffReaction::DropBullets::Arg> series) {
    for (const BuffReaction::DropBullets::Arg& arg : series) {
        // Resolved again on each pass, since either may have gone during the last wait.
        BuffTarget* at = target.get();
        Env* hub = Env::ins();
        if (!at || !hub) {
            co_return;
        }
        // The shot comes before the duration test, so an entry without a wait still fires. The
        // entries (id 1, 0.5), (id 2, 0), (id 3, 1) fire 1 at once, then 2 and 3 together half a
        // second later.
        if (!FireAt(arg.id, *at) || arg.duration <= 0) {
            continue;
        }
        co_await Common::Utils::Delay(hub, arg.duration).task;
    }
}

// The enemy on the target's object, or nothing.
Enemy::Live* EnemyOf(BuffTarget* target) {
    return target ? target->entity().GetComponent<Enemy::Live>() : nullptr;
}

// The shatter damage: the first "IceBroken" enemy event process, which must be a
// PercentDamage, run on the enemy and awaited. Nothing when none is registered.
Platform::Task<int> Shatter(Platform::Ref<Enemy::Live> enemy, bool& ran) {
    // The reference points at a local of the caller, which stays alive because the caller awaits
    // this task at once. It separates a shatter that dealt 0 from one that had no process to run.
    ran = false;
    const auto* list = Enemy::EnemyEventProcessor::map["IceBroken"];
    if (!list || list->empty()) {
        co_return 0;
    }
    auto* percent = dynamic_cast<Enemy::EnemyEventProcessor::PercentDamage*>(list->front().get());
    if (!percent) {
        throw std::logic_error(
            "BuffReaction: the first \"IceBroken\" enemy event process is not a PercentDamage");
    }
    // Held in the coroutine's frame, this keeps the process that percent points to alive across
    // the await, even if the event map changes meanwhile.
    std::shared_ptr<Enemy::EnemyEventProcessor::EventProcess> keep = list->front();
    ran = true;
    co_return co_await percent->ProcessFunc(enemy.get());
}

Platform::Task<void> RunIceBroken1(Platform::Ref<Enemy::Live> enemy, int executePercent) {
    uint64_t life = enemy->life();
    bool ran = false;
    co_await Shatter(enemy, ran);
    Enemy::Live* live = enemy.get();
    // A recycled enemy is in its next life: the shatter of the last one must not execute it.
    if (!ran || !live || live->life() != life) {
        co_return;
    }
    bool small = live->type() == 0 || live->type() == 1;
    if (!small || executePercent <= 0) {
        co_return;
    }
    // The percentage is a whole number with the fraction dropped: 299 hp of 1000 gives 29 and
    // falls below a threshold of 30, while 300 gives 30 and is spared.
    int percent = Platform::CheckedDiv(Platform::WrapMul(live->hp(), 100), live->maxHp);
    if (percent < executePercent) {
        // Read before Execute, so that the number shown is the hp the enemy still had. The
        // reference is resolved again afterwards because the enemy may not outlast the call.
        int left = live->hp();
        live->Execute();
        if (Enemy::Live* executed = enemy.get()) {
            executed->ShowDamage(left, 0, false);
        }
    }
}

Platform::Task<void> RunIceBroken2(Platform::Ref<Enemy::Live> enemy, int ratio) {
    uint64_t life = enemy->life();
    bool ran = false;
    int damage = co_await Shatter(enemy, ran);
    Enemy::Live* live = enemy.get();
    if (!ran || !live || live->life() != life || damage <= 0) {
        co_return;
    }
    if (!live->isDead() && !live->isDying()) {
        co_return;
    }
    JsTool* tool = JsTool::ins();
    // The ratio is a plain count: 3 makes three drops at the enemy's position, and 0 or less makes
    // none.
    for (int i = 0; tool && i < ratio; ++i) {
        tool->EnemyDrop(live->id, live->transform().position());
    }
}

}  // namespace

BuffReaction* BuffReaction::ins() {
    return FindSetting<BuffReaction>("buffReaction");
}

std::vector<int>& BuffReaction::GetReactionSps(int buff1, int buff2) {
    return mapReaction.try_emplace(buff1).first->second.GetOrAdd(buff2);
}

void BuffReaction::OnAfterLoad() {
    // Forget has to come first, or it would drop the new entries along with the old ones. The
    // append order also sets priority: Check scans a pair's specials from the last, so an sp5
    // entry is tried before an sp1 entry of this asset for the same pair.
    SettingsRegistrations<SpProcess>& registrations = Registrations();
    registrations.Forget(*this);
    registrations.Append(*this, sp1);
    registrations.Append(*this, sp2);
    registrations.Append(*this, sp3);
    registrations.Append(*this, sp4);
    registrations.Append(*this, sp5);
    Rebuild();
}

bool BuffReaction::Check(BuffTarget* target, int buffId) {
    // Uses find instead of GetReactionSps, which would insert an empty entry for each buff id that
    // has no reaction.
    auto found = mapReaction.find(buffId);
    if (!target || found == mapReaction.end()) {
        return false;
    }
    Env* env = Env::ins();
    // A copy: a process may load settings and rebuild the maps.
    OrderedMap<int, std::vector<int>> partners = found->second;
    Platform::Ref<BuffTarget> self(target);
    for (const auto& [partner, sps] : partners.entries()) {
        if (!target->HasBuff(partner)) {
            continue;
        }
        for (size_t i = sps.size(); i-- > 0;) {
            auto process = mapProcess.find(sps[i]);
            if (!env || !env->HasSp(sps[i]) || process == mapProcess.end() || !process->second) {
                continue;
            }
            // Copied out of the map so that the process survives a rebuild of mapProcess while it
            // runs.
            std::shared_ptr<SpProcess> run = process->second;
            run->Process(target);
            if (BuffTarget* still = self.get()) {
                still->EndBuff(partner);
            }
            // One add causes at most one reaction; other held partners stay as they are.
            return true;
        }
    }
    return false;
}

void BuffReaction::DropBulletRecover::Process(BuffTarget* target) {
    if (target) {
        FireAt(emitterId, *target);
    }
    // The heal does not depend on the bullet, so it also happens when the hub lacks the emitter.
    if (JsTool* tool = JsTool::ins()) {
        tool->AddHpPercent(recover);
    }
}

void BuffReaction::DropBulletSwim::Process(BuffTarget* target) {
    Env* env = Env::ins();
    if (!target || !env) {
        return;
    }
    FireAt(emitterId, *target);
    std::vector<Platform::Ref<Platform::Collider2D>> found =
        env->CircleOverlap(glm::vec2(target->transform().position()), radius);
    for (size_t i = found.size(); i-- > 0;) {
        Platform::Collider2D* collider = found[i].get();
        BuffTarget* holder = collider ? collider->entity().GetComponent<BuffTarget>() : nullptr;
        if (!holder) {
            continue;
        }
        float seconds = swimDuration;
        // Each holder gets its own request, because the add path takes it over. Being a full add,
        // it is subject to the holder's own exclusions and reactions.
        holder->AddBuff(
            Common::Func::ClassPool::Create<Tool::AddBuffArg>([seconds](Tool::AddBuffArg& arg) {
                arg.id = kSwimId;
                arg.duration = seconds;
                arg.overlay = 0;
            }));
    }
}

void BuffReaction::DropBullets::Process(BuffTarget* target) {
    if (target) {
        RunDropBullets(Platform::Ref<BuffTarget>(target), emitters);
    }
}

void BuffReaction::IceBroken1::Process(BuffTarget* target) {
    // A target without an enemy component does not shatter, yet Check still ends the partner and
    // consumes the add.
    if (Enemy::Live* live = EnemyOf(target)) {
        RunIceBroken1(Platform::Ref<Enemy::Live>(live), executePercent);
    }
}

void BuffReaction::IceBroken2::Process(BuffTarget* target) {
    if (Enemy::Live* live = EnemyOf(target)) {
        RunIceBroken2(Platform::Ref<Enemy::Live>(live), ratio);
    }
}

}  // namespace Quorvel::Buff
