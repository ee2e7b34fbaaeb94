/*
 * Runs the configured reactions to the events of an enemy. OnAfterLoad puts an asset's entries
 * into a registration list shared by all assets and rebuilds the static map of event names from
 * it; until then Process finds nothing to run. Process looks up the name and hands the enemy to
 * each entry found. The entries test their own conditions, then emit, play a sound, place a
 * visual, count, or deal damage after a delay.
 */
#include "gameplay/enemy/processors/event_processor.h"

#include <utility>

#include "common/object_pool/pool_extensions.h"
#include "common/utils/waits.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/enemy/processors/settings_asset.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emit_ex.h"
#include "platform/core/checked.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Enemy {
namespace {

// Every registered entry in load order; the map is rebuilt from it.
SettingsRegistrations<EnemyEventProcessor::EventProcess>& Registrations() {
    // Allocated once and never destroyed, so the order in which statics are torn down at exit
    // cannot invalidate it.
    static auto* registrations = new SettingsRegistrations<EnemyEventProcessor::EventProcess>();
    return *registrations;
}

Platform::Entity* ObjLayer() {
    Env* env = Env::ins();
    return env ? env->objLayer.get() : nullptr;
}

// Without a hub nothing counts as owned, so entries that need a special do nothing.
bool Owns(int spType) {
    Env* env = Env::ins();
    return env && env->HasSp(spType);
}

bool Holds(const Live& enemy, const std::string& buffName) {
    const Buff::BuffTarget* buffs = enemy.buffTarget.get();
    return buffs && buffs->HasBuff(buffName);
}

// Fires `emitter`, when set, at the enemy's hit collider.
void EmitAt(const std::shared_ptr<Skill::EmitEx>& emitter, Live& enemy) {
    if (!emitter) {
        return;
    }
    Platform::Collider2D* avatar = enemy.colliderAvatar.get();
    // An enemy without a hit collider is used as the emitting object itself.
    emitter->Emit(avatar ? &avatar->entity() : &enemy.entity());
}

}  // namespace

EnemyEventProcessor* EnemyEventProcessor::ins() {
    return FindSetting<EnemyEventProcessor>("enemyEvent");
}

void EnemyEventProcessor::OnAfterLoad() {
    SettingsRegistrations<EventProcess>& registrations = Registrations();
    // Must come before the appends: otherwise a reload would leave the old entries beside the new
    // ones and each event would run both.
    registrations.Forget(*this);
    registrations.Append(*this, e1);
    registrations.Append(*this, e2);
    registrations.Append(*this, e3);
    registrations.Append(*this, e4);
    registrations.Append(*this, e5);
    registrations.Append(*this, e6);
    registrations.Append(*this, e7);
    registrations.Append(*this, e8);
    // The map is shared by all assets, so it is refilled from every registration, not just from
    // this asset's lists.
    map.Clear();
    for (const auto& entry : registrations.entries) {
        map.Add(entry.item->eventName, entry.item);
    }
}

void EnemyEventProcessor::Process(const std::string& eventName, Live* enemy) {
    const std::vector<std::shared_ptr<EventProcess>>* list = map[eventName];
    if (!list || list->empty()) {
        return;
    }
    // A copy: an entry's reaction may raise further events or reload the asset.
    std::vector<std::shared_ptr<EventProcess>> entries = *list;
    // The index is unsigned, so it is tested before it is lowered: entries 0, 1, 2 run as 2, 1, 0
    // and the loop ends without wrapping.
    for (size_t i = entries.size(); i-- > 0;) {
        entries[i]->Process(enemy);
    }
}

void EnemyEventProcessor::PercentDamage::Process(Live* enemy) {
    // The task's result is not used; whoever raised the event does not wait for the damage.
    ProcessFunc(enemy);
}

Platform::Task<int> EnemyEventProcessor::PercentDamage::ProcessFunc(Live* enemy) {
    if (!enemy) {
        co_return 0;
    }
    if (Platform::Entity* tmpl = asset.get()) {
        if (!_objLayer) {
            _objLayer = Platform::Ref<Platform::Entity>(ObjLayer());
        }
        if (Platform::Entity* fx = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl)) {
            if (Platform::Entity* parent = _objLayer.get()) {
                fx->transform().SetParent(&parent->transform(), false);
            }
            glm::vec3 at = fx->transform().position();
            glm::vec3 avatar = enemy->colliderAvatar ? enemy->colliderAvatar->transform().position()
                                                     : enemy->transform().position();
            // Only x and y follow the enemy; the visual keeps its own z and with it its depth.
            fx->transform().setPosition(glm::vec3(avatar.x, avatar.y, at.z));
        }
    }
    // The wait outlives the call: it holds a handle and the life it started in, so a recycled
    // enemy is never damaged in its next life.
    Platform::Ref<Live> target(enemy);
    uint64_t life = enemy->life();
    co_await Common::Utils::UnScaledDelay(enemy, delay);
    Live* live = target.get();
    // The handle is tested first because the other tests read through it. isDead() looks at the
    // hit points alone, so isDying() is tested as well.
    if (!live || live->life() != life || live->isDead() || live->isDying()) {
        co_return 0;
    }
    float p = 0;
    // The fallback is for types without an entry: an entry of 0 means 0 damage, not `percent`.
    if (!map.TryGetValue(live->type(), p)) {
        p = percent;
    }
    // 12.5 percent of a maxHp of 250 is 31.25, dealt as 31. maxHp is read after the delay, not
    // when the event came.
    int damage = Platform::TruncateToInt(p / 100.0f * static_cast<float>(live->maxHp));
    // The zero skill id marks damage that comes from no skill, so GetDamage raises no SkillDamage
    // for it.
    Live::DamageData data{damage, element, 0, 0};
    live->GetDamage(data);
    // The handle is read again because the damage may kill the enemy and run further reactions.
    // data.val now holds the value after resistance and vulnerability, which is the number to
    // show.
    if (Live* hit = target.get()) {
        hit->ShowDamage(data.val, element, false);
    }
    co_return damage;
}

void EnemyEventProcessor::OnBuffDeadEmit::Process(Live* enemy) {
    // The null test guards the dereferences after it, and the roll comes last, so an enemy without
    // the buff uses up no roll.
    if (enemy && Owns(spType) && Holds(*enemy, buffName) && chance.pass()) {
        EmitAt(emitter, *enemy);
    }
}

void EnemyEventProcessor::DropBullet::Process(Live* enemy) {
    if (enemy) {
        EmitAt(emitter, *enemy);
    }
}

void EnemyEventProcessor::DropBulletCheckSp::Process(Live* enemy) {
    if (enemy && Owns(spType)) {
        EmitAt(emitter, *enemy);
    }
}

void EnemyEventProcessor::OnDeadEmit::Process(Live* enemy) {
    if (enemy && Owns(spType) && chance.pass()) {
        EmitAt(emitter, *enemy);
    }
}

void EnemyEventProcessor::OnBuffDeadSpEffect::Process(Live* enemy) {
    if (enemy && Owns(spType) && Holds(*enemy, buffName)) {
        // Written before every count, so a type configured inside countEffect itself has no
        // effect.
        countEffect.type = spType;
        countEffect.Count();
    }
}

// The enemy is not needed, so the sound plays even when none is passed.
void EnemyEventProcessor::SfxOnEvent::Process(Live*) {
    if (Common::Audio::SoundEffectAsset* sound = soundAsset.get()) {
        sound->Play();
    }
}

void EnemyEventProcessor::AddEffectOnEvent::Process(Live* enemy) {
    Platform::Entity* tmpl = template_.get();
    // Checked before the pool is asked, so no visual is taken out and then left unplaced.
    if (!tmpl || !enemy) {
        return;
    }
    Platform::Entity* fx = Common::ObjectPool::PoolExtensions::CreateFromPool(tmpl);
    if (!fx) {
        return;
    }
    // The parent is set before the position, because a local position is relative to the parent.
    if (Platform::Entity* parent = ObjLayer()) {
        fx->transform().SetParent(&parent->transform(), false);
    }
    fx->transform().setLocalPosition(enemy->transform().position());
}

}  // namespace Quorvel::Enemy
