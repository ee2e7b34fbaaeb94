#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/audio/sound_effect_asset.h"
#include "common/collections/serialized_map.h"
#include "common/func/map_list.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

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

    // The registered entries per event name, in load order.
    QUORVEL_HIDDEN static inline Common::Func::MapList<std::string, std::shared_ptr<EventProcess>>
        map;

    std::vector<std::shared_ptr<PercentDamage>> e1;
    std::vector<std::shared_ptr<SfxOnEvent>> e6;
    std::vector<std::shared_ptr<AddEffectOnEvent>> e7;

    // The asset "enemyEvent" of the settings lookup, or nothing.
    static EnemyEventProcessor* ins();

    // Runs the entries registered under `eventName` on `enemy`, from the last registered to
    // the first; nothing when none is.
    void Process(const std::string& eventName, Live* enemy);

    // Registers the entries (e1, e6, e7, each in element order), replacing this asset's
    // earlier registration.
    void OnAfterLoad();
};

}  // namespace Quorvel::Enemy
