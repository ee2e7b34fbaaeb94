#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/audio/sound_effect_asset.h"
#include "common/collections/serialized_map.h"
#include "common/func/chance.h"
#include "common/func/map_list.h"
#include "gameplay/skill/func/bullet/special/count_effect.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Quorvel::Skill {
class EmitEx;
}

namespace Quorvel::Enemy {

class Live;

// Small reactions to the events raised on an enemy's event hub ("OnDead", "OnHit",
// "OnExecute", "AddBuff_" / "EndBuff_" + a buff name, "IceBroken", ...), as data of the settings
// asset "enemyEvent". Every event of an enemy's hub comes to Process with the enemy. Loading an
// asset again replaces what that asset (by name, or the same object) registered before.
class EnemyEventProcessor : public Platform::Object {
  public:
    // One entry: the event it listens to and its reaction.
    class EventProcess {
      public:
        virtual ~EventProcess() = default;
        std::string eventName;
        // The reaction on `enemy`; nothing in the base.
        virtual void Process(Live* enemy) { (void)enemy; }
    };

    // A visual at the enemy, then, after `delay` seconds of real time (through pause and
    // hit-stop), damage of a percent of its maxHp: the entry of `map` for its monster type, or
    // `percent`.
    class PercentDamage : public EventProcess {
      public:
        // The visual's object template; may be nothing.
        Platform::Ref<Platform::Entity> asset;
        // Seconds of real time.
        float delay = 0;
        // Percent of maxHp.
        float percent = 0;
        // Percent per cfg::monsterType.
        Common::Collections::SerializedMap<int, float> map;
        // cfg::ElementType of the damage.
        int element = 0;
        // The parent of the visual; the hub's objLayer, taken on first use.
        Platform::Ref<Platform::Entity> _objLayer;

        void Process(Live* enemy) override;
        // The damage before resistance and vulnerability (p / 100 x maxHp in single
        // precision, truncated), dealt through Live::GetDamage once the delay is over; 0 when
        // the enemy was gone, dead, dying or in a later life by then.
        Platform::Task<int> ProcessFunc(Live* enemy);
    };

    // Emits `emitter` at the enemy when the special `spType` is owned, the enemy holds the buff
    // `buffName` (on "OnDead": the buffs held at death) and a roll of `chance` passes, tested
    // in that order.
    class OnBuffDeadEmit : public EventProcess {
      public:
        // cfg::SpecialModelType.
        int spType = 0;
        std::string buffName;
        // Nothing: the entry emits nothing.
        std::shared_ptr<Skill::EmitEx> emitter;
        Common::Func::Chance chance;
        void Process(Live* enemy) override;
    };

    // Emits `emitter` at the enemy on every event.
    class DropBullet : public EventProcess {
      public:
        std::shared_ptr<Skill::EmitEx> emitter;
        void Process(Live* enemy) override;
    };

    // Emits `emitter` at the enemy while the special `spType` is owned.
    class DropBulletCheckSp : public EventProcess {
      public:
        int spType = 0;
        std::shared_ptr<Skill::EmitEx> emitter;
        void Process(Live* enemy) override;
    };

    // Emits `emitter` at the enemy when the special `spType` is owned and then a roll of
    // `chance` passes; no roll without the special.
    class OnDeadEmit : public EventProcess {
      public:
        int spType = 0;
        std::shared_ptr<Skill::EmitEx> emitter;
        Common::Func::Chance chance;
        void Process(Live* enemy) override;
    };

    // Counts once toward `countEffect` (its `type` set to `spType` first) when the special
    // `spType` is owned and the enemy holds the buff `buffName`.
    class OnBuffDeadSpEffect : public EventProcess {
      public:
        int spType = 0;
        std::string buffName;
        Skill::Func::Bullet::Special::CountEffect countEffect;
        void Process(Live* enemy) override;
    };

    // Plays `soundAsset`, when set.
    class SfxOnEvent : public EventProcess {
      public:
        Platform::Ref<Common::Audio::SoundEffectAsset> soundAsset;
        void Process(Live* enemy) override;
    };

    // Places a pooled visual of `template` at the enemy, under the hub's objLayer.
    class AddEffectOnEvent : public EventProcess {
      public:
        Platform::Ref<Platform::Entity> template_;
        void Process(Live* enemy) override;
    };

    // The registered entries per event name, in load order; rebuilt at every load of an
    // event asset.
    static inline Common::Func::MapList<std::string, std::shared_ptr<EventProcess>> map;

    std::vector<std::shared_ptr<PercentDamage>> e1;
    std::vector<std::shared_ptr<OnBuffDeadEmit>> e2;
    std::vector<std::shared_ptr<DropBullet>> e3;
    std::vector<std::shared_ptr<DropBulletCheckSp>> e4;
    std::vector<std::shared_ptr<OnDeadEmit>> e5;
    std::vector<std::shared_ptr<SfxOnEvent>> e6;
    std::vector<std::shared_ptr<AddEffectOnEvent>> e7;
    std::vector<std::shared_ptr<OnBuffDeadSpEffect>> e8;

    // The asset "enemyEvent" of the settings lookup, or nothing.
    static EnemyEventProcessor* ins();

    // Runs the entries registered under `eventName` on `enemy`, from the last registered to
    // the first; nothing when none is.
    void Process(const std::string& eventName, Live* enemy);

    // Registers the entries (e1 to e8, each in element order), replacing this asset's
    // earlier registration.
    void OnAfterLoad();
};

}  // namespace Quorvel::Enemy
