/*
 * Builds what a buff does to its holder from the buff's class type. A table leads from the type to
 * a maker, which looks for the component it needs on the holder, reads the buff's attributes and
 * captures them in a start action, an end action or both. Without that component the maker returns
 * nothing, so the buff has no effect on that object. Where a start raises a counter or a sum, the
 * end takes the same amount back, which lets several buffs overlap on one value. The timed kinds
 * run as coroutines that stop once the buff or the enemy is gone.
 */
#include "gameplay/buff/effect_factory.h"

#include "common/func/chance.h"
#include "common/utils/waits.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_record.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/enemy/move.h"
#include "gameplay/hub/env.h"
#include "gameplay/player/invincible.h"
#include "gameplay/skill/pole/pole_collector.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"

namespace Quorvel::Buff {
namespace {

using Enemy::Live;

// cfg::BuffClassType values with a maker.
enum ClassType : int {
    // The numbers are the keys of the table in map(). Those between 9 and 16 have no maker, so
    // Make returns no effect for them.
    kVulnerability = 1,
    kBloodTimer = 2,
    kParalysisTimer = 3,
    kNoAction = 4,
    kSpeedMod = 5,
    kInvincible = 6,
    kStormTag = 7,
    kPositive = 8,
    kNegative = 9,
    kHarmless = 16,
    kFrozenWeak = 17,
};

// The key of the death-in-region event that a storm-marked enemy raises.
constexpr int kStormRegion = 7;

Live* EnemyOf(Buff& buff) {
    return buff.entity().GetComponent<Live>();
}

std::shared_ptr<Effect> NewEffect() {
    return Common::Func::ClassPool::Create<Effect>();
}

bool Gone(const Platform::Ref<Buff>& buff, const Platform::Ref<Live>& enemy) {
    Buff* b = buff.get();
    Live* live = enemy.get();
    // Each pointer is tested before it is read, and an empty reference counts as gone. The
    // coroutines rely on this after a wait, when the buff or the enemy may no longer exist.
    return !b || b->ended() || !live || live->isDead() || live->isDying();
}

// Damage ticks, the first at once, then one every `interval` seconds of game time, until the
// buff or the enemy is gone, dead or dying. The waits are hosted on the buff, so its end stops
// them.
Platform::Task<void> Bleed(Platform::Ref<Buff> buff, Platform::Ref<Live> enemy, int damage,
                           float interval, int element) {
    while (!Gone(buff, enemy)) {
        Live::DamageData hit{damage, element, 0, 0};
        enemy.get()->GetDamage(hit);
        // The enemy may not outlast its own tick, so the reference is resolved again before the
        // number is shown.
        if (Live* live = enemy.get()) {
            live->ShowDamage(hit.val, element, false);
        }
        // Tested right after the hit as well, so a killing tick leaves the loop instead of
        // starting another wait on a buff that may have ended with the enemy.
        if (Gone(buff, enemy)) {
            co_return;
        }
        co_await Common::Utils::Delay(buff.get(), interval).task;
    }
}

// One roll every `interval` seconds of game time, the first one interval after the start; each
// success adds paralysis to the target, the first failure ends the rolls for good.
Platform::Task<void> Paralyse(Platform::Ref<Buff> buff, Platform::Ref<Live> enemy,
                              Common::Func::Chance chance, float interval) {
    while (true) {
        // The wait comes before the roll, unlike in Bleed. With an interval of 2 seconds, a buff
        // that lasts 3 rolls once, at second 2.
        co_await Common::Utils::Delay(buff.get(), interval).task;
        // A true skip() is the failed roll. It stands last, so no roll is made once the buff or
        // the enemy is gone.
        if (Gone(buff, enemy) || chance.skip()) {
            co_return;
        }
        if (BuffTarget* target = buff->target()) {
            // This is a full add, so paralysis can still be refused by an exclusion or consumed by
            // a reaction.
            target->AddBuff(kParalysisId);
        }
    }
}

// An effect whose start and end act on the enemy while it exists.
template <class Start, class End>
std::shared_ptr<Effect> OnEnemy(Live& live, Start start, End end) {
    // The actions keep a reference instead of the Live& passed in, because the end can run after
    // the enemy is gone. In that case there is nothing left to undo and the action does nothing.
    Platform::Ref<Live> enemy(&live);
    std::shared_ptr<Effect> effect = NewEffect();
    effect->OnEffectStart = [enemy, start] {
        if (Live* l = enemy.get()) {
            start(*l);
        }
    };
    effect->OnEffectEnd = [enemy, end] {
        if (Live* l = enemy.get()) {
            end(*l);
        }
    };
    return effect;
}

std::shared_ptr<Effect> MakeVulnerability(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    // Read once and captured by both actions, so the end subtracts exactly what the start added.
    // The fraction is dropped: 12.9 counts as 12. With vulnerable at 10, buffs of 20 and 5 raise
    // it to 35, and it returns to 10 in whichever order they end.
    int rate = Platform::TruncateToInt(buff.Attr("vulrate"));
    return OnEnemy(
        *live, [rate](Live& l) { l.vulnerable = Platform::WrapAdd(l.vulnerable, rate); },
        [rate](Live& l) { l.vulnerable = Platform::WrapSub(l.vulnerable, rate); });
}

std::shared_ptr<Effect> MakeBloodTimer(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    int damage = Platform::TruncateToInt(buff.Attr("damage"));
    // The attribute is divided by 1000 to get the seconds that the wait takes: 500 becomes 0.5.
    float interval = buff.Attr("interval") / 1000;
    int element = static_cast<int>(BuffRecord(buff.id).record.Element());
    Platform::Ref<Buff> self(&buff);
    Platform::Ref<Live> enemy(live);
    std::shared_ptr<Effect> effect = NewEffect();
    effect->OnEffectStart = [self, enemy, damage, interval, element] {
        Bleed(self, enemy, damage, interval, element);
    };
    // There is no end action to set: Bleed finds the buff ended and stops by itself.
    return effect;
}

std::shared_ptr<Effect> MakeParalysisTimer(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    // The chance is copied into the action and again into the coroutine, so each start rolls on a
    // copy of its own.
    Common::Func::Chance chance(buff.Attr("prob"));
    float interval = buff.Attr("interval") / 1000;
    Platform::Ref<Buff> self(&buff);
    Platform::Ref<Live> enemy(live);
    std::shared_ptr<Effect> effect = NewEffect();
    effect->OnEffectStart = [self, enemy, chance, interval] {
        Paralyse(self, enemy, chance, interval);
    };
    return effect;
}

std::shared_ptr<Effect> MakeNoAction(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    // A counter instead of a flag lets such buffs overlap: two of them raise it by 2, and the
    // first to end still leaves 1 in place.
    return OnEnemy(
        *live, [](Live& l) { l.setImmobilizes(Platform::WrapAdd(l.immobilizes(), 1)); },
        [](Live& l) { l.setImmobilizes(Platform::WrapSub(l.immobilizes(), 1)); });
}

std::shared_ptr<Effect> MakeSpeedMod(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    // Both actions use this captured value, so the modifier taken away at the end equals the one
    // added at the start. The move component is looked up at each call and skipped when absent.
    float mod = buff.Attr("speedMod");
    return OnEnemy(
        *live,
        [mod](Live& l) {
            if (Enemy::Move* move = l.move.get()) {
                move->AddSpeedMod(mod);
            }
        },
        [mod](Live& l) {
            if (Enemy::Move* move = l.move.get()) {
                move->RemoveSpeedMod(mod);
            }
        });
}

std::shared_ptr<Effect> MakeInvincible(Buff& buff) {
    // This maker looks for the player's component instead of an enemy, so the effect works on an
    // object that carries Invincible and is nothing elsewhere.
    auto* holder = buff.entity().GetComponent<Player::Invincible>();
    if (!holder) {
        return nullptr;
    }
    Platform::Ref<Player::Invincible> invincible(holder);
    std::shared_ptr<Effect> effect = NewEffect();
    effect->OnEffectStart = [invincible] {
        if (Player::Invincible* i = invincible.get()) {
            i->setInvincibles(Platform::WrapAdd(i->invincibles(), 1));
        }
    };
    effect->OnEffectEnd = [invincible] {
        if (Player::Invincible* i = invincible.get()) {
            i->setInvincibles(Platform::WrapSub(i->invincibles(), 1));
        }
    };
    return effect;
}

std::shared_ptr<Effect> MakeStormTag(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    Platform::Ref<Live> enemy(live);
    // The same function object goes into both actions, so that the end removes the listener the
    // start added. The report is therefore raised only for a death while the buff is active.
    Platform::Function<void()> report = [enemy] {
        Env* env = Env::ins();
        if (env && enemy) {
            env->gameEvent.DeadInRegion.Trigger(kStormRegion, enemy);
        }
    };
    return OnEnemy(
        *live, [report](Live& l) { l.OnDead.AddListener(report); },
        [report](Live& l) { l.OnDead.RemoveListener(report); });
}

// Positive and negative alike: the pole that the holder's collector points to gains a user at
// the start and loses it at the end.
std::shared_ptr<Effect> MakePoleCharge(Buff& buff) {
    auto* holder = buff.entity().GetComponent<Skill::Pole::PoleCollector>();
    if (!holder) {
        return nullptr;
    }
    Platform::Ref<Skill::Pole::PoleCollector> collector(holder);
    // The pole is read through the collector at each change, so a missing collector or pole is
    // simply skipped. One function serves both directions by taking +1 or -1.
    auto change = [collector](int by) {
        Skill::Pole::PoleCollector* c = collector.get();
        if (Skill::Pole::Pole* pole = c ? c->pole.get() : nullptr) {
            pole->setUseageCount(Platform::WrapAdd(pole->useageCount(), by));
        }
    };
    std::shared_ptr<Effect> effect = NewEffect();
    effect->OnEffectStart = [change] { change(1); };
    effect->OnEffectEnd = [change] { change(-1); };
    return effect;
}

std::shared_ptr<Effect> MakeHarmless(Buff& buff) {
    Live* live = EnemyOf(buff);
    if (!live) {
        return nullptr;
    }
    return OnEnemy(
        *live, [](Live& l) { l.harmless = true; }, [](Live& l) { l.harmless = false; });
}

std::shared_ptr<Effect> MakeFrozenWeak(Buff& buff) {
    Live* live = EnemyOf(buff);
    // An enemy that is already dead or dying gets no effect at all. The end action tests again,
    // since the enemy may die while the buff lasts.
    if (!live || live->isDead() || live->isDying()) {
        return nullptr;
    }
    Platform::Ref<Live> enemy(live);
    // Captured on its own, so the end action does not have to go through the buff that is ending.
    Platform::Ref<BuffTarget> target(buff.target());
    std::shared_ptr<Effect> effect = NewEffect();
    // A thaw of a living enemy leaves frozen-weak behind; an end by death does not.
    effect->OnEffectEnd = [enemy, target] {
        Live* l = enemy.get();
        BuffTarget* t = target.get();
        if (l && t && !l->isDead() && !l->isDying()) {
            // When the end comes from EndAllBuffs, this add falls outside its snapshot, so the new
            // buff survives that walk.
            t->AddBuff(kFrozenWeakId);
        }
    };
    return effect;
}

}  // namespace

const Common::Collections::Map<int, EffectFactory::Maker>& EffectFactory::map() {
    // The table is built on the first call, then shared and never freed. A new class type needs
    // both an enum value and an entry here.
    static const auto* makers = [] {
        auto* table = new Common::Collections::Map<int, Maker>();
        table->Set(kVulnerability, &MakeVulnerability);
        table->Set(kBloodTimer, &MakeBloodTimer);
        table->Set(kParalysisTimer, &MakeParalysisTimer);
        table->Set(kNoAction, &MakeNoAction);
        table->Set(kSpeedMod, &MakeSpeedMod);
        table->Set(kInvincible, &MakeInvincible);
        table->Set(kStormTag, &MakeStormTag);
        table->Set(kPositive, &MakePoleCharge);
        table->Set(kNegative, &MakePoleCharge);
        table->Set(kHarmless, &MakeHarmless);
        table->Set(kFrozenWeak, &MakeFrozenWeak);
        return table;
    }();
    return *makers;
}

std::shared_ptr<Effect> EffectFactory::Make(int type, Buff& buff) {
    // The result is nullptr in three cases: the type has no entry, its maker is empty, or the
    // maker declined this holder. Callers have to accept a buff without an effect.
    auto found = map().find(type);
    return found == map().end() || !found->second ? nullptr : found->second(buff);
}

}  // namespace Quorvel::Buff
