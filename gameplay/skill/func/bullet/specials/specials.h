/*
 * Declares the bullet mechanisms as typed settings, with a lookup from mechanism id to record.
 * Loading fills the arrays, OnAfterLoad publishes their records in the static spMap, and Apply
 * finds a record there and passes the bullet to its virtual Process. The record types hold
 * settings alone; their effect comes from a rule found by the record type's name, which copies
 * fields to component members by name. Class and field names are therefore part of the contract: a
 * rename here must be matched in the rule or in the receiving component.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/collections/map.h"
#include "common/collections/serialized_map.h"
#include "common/event/func/base.h"
#include "common/func/chance.h"
#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/special/count_effect.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {
// Only references to Bullet appear here, so the declaration is enough; specials.cpp includes the
// full definition.
class Bullet;
}

namespace Quorvel::Skill::Func::Bullet {

// The special-mechanism registry, the settings asset "bulletSp": one record per mechanism id
// (cfg::SpecialModelType), in 61 arrays of 60 record types. Applying a record to a bullet adds
// one behaviour component configured with the record's settings, or changes a component the
// bullet already carries (see record_rules.cpp). Loading registers the records array by array,
// sp1 to sp61, the last record of an id winning; loading the same asset again replaces what it
// registered before.
class Specials : public Platform::Object {
  public:
    // A record: plain data under the mechanism id it registers as.
    class Sp {
      public:
        // Records are stored and applied as pointers to Sp, so the base is polymorphic: the
        // derived type can be found at run time, and deleting through the base is well defined.
        virtual ~Sp() = default;
        // A cfg::SpecialModelType.
        int spType = 0;

        // Does nothing; the counterpart of the after-load registration.
        virtual void OnBeforeSerialize() {}
        // Applies the record to `bullet`: adds its component or changes the one it changes, as
        // the rule of its type says; logs and does nothing when the rule's component type is not
        // registered or the bullet lacks a component the rule needs.
        virtual void Process(Skill::Bullet& bullet);
    };

    class BuffToBulletOnTrigger : public Sp {
      public:
        std::string checkBuffName;
        // An EmitEx held by value, unlike the plain emitterId number in FootprintBullet and
        // EmitOnAllChildDis.
        Skill::EmitEx emitter;
        Common::Func::Chance chance;
    };
    // Has the same single setting as PlayerRegionTag and AddBuffTag. The types must stay separate,
    // because the type name selects the rule.
    class AddPlayerBuffOnTrigger : public Sp {
      public:
        int buffId = 0;
    };
    class KillCountEffect : public Sp {
      public:
        // A nested settings object: a dotted path such as "countEffect.type" steps into this field
        // before it reaches the inner one.
        Special::CountEffect countEffect;
    };
    class AddEnemyBuffOnTrigger : public Sp {
      public:
        int buffId = 0;
        Common::Func::Chance chance;
        // A list despite its singular name. AddBuffOnStay calls its list mutexBuffNames, so the
        // two reach differently named members unless a rule renames one.
        std::vector<std::string> mutexBuffName;
    };
    // Holds the same four settings as KillCountDropItem; a setting added to one does not appear in
    // the other.
    class FireCountDropItem : public Sp {
      public:
        std::string countKey;
        int recount = 0;
        std::string itemModel;
        int itemId = 0;
    };
    class AddGoldOnTrigger : public Sp {
      public:
        int num = 0;
        Common::Func::Chance chance;
        std::string countKey;
        int limit = 0;
    };
    class DropBulletOnEvent : public Sp {
      public:
        // An EventNames object, where records such as RecoverByEvent hold one plain string called
        // eventName; the two differ in both type and name.
        Common::Event::Func::Base::EventNames eventNames;
        Skill::EmitEx emitter;
    };
    // Shares its single percent field with PercentDamageOnStay and BounceAddDamage, so only the
    // record type tells the three apart.
    class SlowDownRegion : public Sp {
      public:
        float percent = 0;
    };
    class DropOnTrigger : public Sp {
      public:
        Common::Func::Chance chance;
    };
    // Carries a single percent and a table of floats keyed by int. Both can be filled at once, and
    // nothing in the record chooses between them; ExecuteKill and ExecuteOnStay have the same
    // shape.
    class PercentDamage : public Sp {
      public:
        float percent = 0;
        Common::Collections::SerializedMap<int, float> map;
    };
    class FootprintBullet : public Sp {
      public:
        int emitterId = 0;
        std::string checkTag;
    };
    // One buff is given by name and the other by number, so the two fields cannot be compared or
    // swapped directly.
    class BuffToBuffOnTrigger : public Sp {
      public:
        std::string checkBuffName;
        int buffId = 0;
    };
    class ModifyAccMoveMode : public Sp {
      public:
        // An AccMoveNext::Mode.
        int mode = 0;
    };
    class PercentDamageOnStay : public Sp {
      public:
        float percent = 0;
    };
    // Combines a buff number with the same nested CountEffect type that KillCountEffect uses, so
    // paths into countEffect have the same form for both.
    class CountOnAddEnemyBuff : public Sp {
      public:
        int buffId = 0;
        Special::CountEffect countEffect;
    };
    class EmitOnAllChildDis : public Sp {
      public:
        int emitterId = 0;
    };
    class PlayerRegionTag : public Sp {
      public:
        int buffId = 0;
    };
    // The shape is kept as a plain int, so this header does not need the definition of the cfg
    // enumeration.
    class EmitOnShapeBulletTrigger : public Sp {
      public:
        Common::Func::Chance chance;
        // A cfg::SkillShapeType.
        int shape = 0;
        Skill::EmitEx emitter;
    };
    class PercentDamageOnAddBuff : public Sp {
      public:
        int buffId = 0;
        Common::Collections::SerializedMap<int, float> map;
    };
    class DropBulletOnTriggerShapeBullet : public Sp {
      public:
        Skill::EmitEx emitter;
        // A cfg::SkillShapeType.
        int shape = 0;
        // False unless the asset sets it, as in the two bullet id records below.
        bool isDestroy = false;
    };
    // The name is stored as buffName, not checkBuffName as in BuffToBulletOnTrigger, and the
    // spelling decides which component member receives it.
    class BuffToPercentDamageOnTrigger : public Sp {
      public:
        std::string buffName;
        // An object template.
        Platform::Ref<Platform::Entity> asset;
        // Seconds of real time.
        float delay = 0;
        float percent = 0;
        Common::Collections::SerializedMap<int, float> map;
    };
    class DropBulletOnTriggerBullet : public Sp {
      public:
        Skill::EmitEx emitter;
        std::vector<int> bulletIds;
        bool isDestroy = false;
    };
    // Repeats the fields of DropBulletOnTriggerBullet exactly; the separate type is what gives it
    // a rule of its own.
    class DropBulletOnBeTriggerBullet : public Sp {
      public:
        Skill::EmitEx emitter;
        std::vector<int> bulletIds;
        bool isDestroy = false;
    };
    class BuffToEventOnTrigger : public Sp {
      public:
        std::string buffName;
        std::string eventName;
    };
    // One of several records whose only setting is eventName; the record type, not the data,
    // decides how that name is used.
    class RecoverByEvent : public Sp {
      public:
        std::string eventName;
    };
    class AddBuffTag : public Sp {
      public:
        int buffId = 0;
    };
    // Holds a whole Chance object, the same type that AddEnemyBuffOnTrigger carries in its chance
    // field.
    class UpdateAddEnemyBuffOnTriggerChance : public Sp {
      public:
        Common::Func::Chance chance;
    };
    // The two lists are independent: their lengths may differ, and either may be empty.
    class EventByPole : public Sp {
      public:
        std::vector<std::string> connectEvents;
        std::vector<std::string> disconnectEvents;
    };
    class AddBuffOnStay : public Sp {
      public:
        Common::Func::Chance chance;
        int buffId = 0;
        std::vector<std::string> mutexBuffNames;
    };
    class KillCountDropItem : public Sp {
      public:
        std::string countKey;
        int recount = 0;
        std::string itemModel;
        int itemId = 0;
    };
    class EventOnTriggerPlayer : public Sp {
      public:
        std::string eventName;
    };
    class EventOnShapeBulletTrigger : public Sp {
      public:
        Common::Event::Func::Base::EventNames eventNames;
        Common::Func::Chance chance;
        // A cfg::SkillShapeType.
        int shape = 0;
    };
    class DropBulletOnKill : public Sp {
      public:
        // A whole number, unlike the float delay and chargeSeconds in other records, so it cannot
        // hold a fraction.
        int timeLimit = 0;
        Skill::EmitEx emitter;
    };
    // Adds no settings to the inherited spType. It still needs its own type, since the type name
    // finds the rule and sp34 is typed by it.
    class DropBulletAddEffect : public Sp {};
    class DropBulletOnKillBuffEnemy : public Sp {
      public:
        std::string checkBuffName;
        Skill::EmitEx emitter;
    };
    class BuffTriggerOnStay : public Sp {
      public:
        std::string checkBuffName;
        std::string eventName;
    };
    class KillDropItem : public Sp {
      public:
        Common::Func::Chance chance;
        std::string checkBuffName;
        int limit = 0;
        std::string limitKey;
    };
    // The two event names are separate settings, so either can stay empty without affecting the
    // other.
    class TriggerByPlayerChargeRegion : public Sp {
      public:
        float chargeSeconds = 0;
        std::string perSecEventName;
        std::string overEventName;
    };
    class ChargeTimeCutDown : public Sp {
      public:
        // Named differently from chargeSeconds in TriggerByPlayerChargeRegion, so copying by equal
        // names would not connect the two; a rule's change names its source and target separately
        // for such cases.
        float chargeSecondsReduce = 0;
    };
    class TriggerCheckBuffCount : public Sp {
      public:
        std::string checkBuffName;
        Special::CountEffect countEffect;
    };
    class ChangeBuffToEventOnTrigger : public Sp {
      public:
        std::string eventName;
    };
    // Has the fields of FireCountDropItem except countKey.
    class BulletRecoverCountDropItem : public Sp {
      public:
        int recount = 0;
        std::string itemModel;
        int itemId = 0;
    };
    class BounceModByBulletTrigger : public Sp {
      public:
        // A cfg::SkillShapeType.
        int shape = 0;
        int count = 0;
        int addLimit = 0;
    };
    class DropBulletOnRecover : public Sp {
      public:
        Skill::EmitEx emitter;
    };
    // Here the cfg::NumberType field is called numType, while AddHpOnDropBullet calls its own
    // nType; a rule has to use the spelling of its own record.
    class BuffToDamageOnTrigger : public Sp {
      public:
        std::string buffName;
        int extDamage = 0;
        // A cfg::NumberType.
        int numType = 0;
    };
    // Repeats the four settings of AddGoldOnTrigger and adds checkBuffName. They are copied rather
    // than inherited, so a change to one record has to be made in the other by hand.
    class DropGoldOnKill : public Sp {
      public:
        int num = 0;
        Common::Func::Chance chance;
        std::string countKey;
        int limit = 0;
        std::string checkBuffName;
    };
    class ExecuteKill : public Sp {
      public:
        float percent = 0;
        Common::Collections::SerializedMap<int, float> map;
    };
    class PlayerTriggerBulletEvent : public Sp {
      public:
        Common::Event::Func::Base::EventNames eventNames;
    };
    class FireCountDropHoly : public Sp {
      public:
        std::string countKey;
        int recount = 0;
        int limit = 0;
        bool isRandPos = false;
    };
    class EnemyEventOnTrigger : public Sp {
      public:
        std::string eventName;
    };
    class ModEnemyEventOnTrigger : public Sp {
      public:
        std::string eventName;
    };
    class CountToBuffOnTrigger : public Sp {
      public:
        std::string countKey;
        int buffId = 0;
        int count = 0;
    };
    // Carries only a count, with neither the countKey nor the buffId of CountToBuffOnTrigger.
    class ModCountToBuffOnTrigger : public Sp {
      public:
        int count = 0;
    };
    class EmitOnAddBuff : public Sp {
      public:
        int buffId = 0;
        Skill::EmitEx emitter;
    };
    // The one record type held by two arrays, sp55 and sp56, which is why there are more arrays
    // than types.
    class AddHpOnDropBullet : public Sp {
      public:
        // A cfg::NumberType.
        int nType = 0;
        int recover = 0;
    };
    class ExecuteOnStay : public Sp {
      public:
        float percent = 0;
        Common::Collections::SerializedMap<int, float> map;
    };
    // Its addLimit has the same name and type as in BounceModByBulletTrigger, but the amount is
    // addBounce here and count there.
    class BounceAddOnColEnemy : public Sp {
      public:
        std::string checkBuffName;
        int addBounce = 0;
        int addLimit = 0;
    };
    class BounceAddDamage : public Sp {
      public:
        float percent = 0;
    };
    class PassRegionDropBullet : public Sp {
      public:
        Skill::EmitEx emitter;
    };
    class EventOnPassRegion : public Sp {
      public:
        std::string eventName;
    };

    // A new array also needs its own add call in OnAfterLoad; without it the records would load
    // but not reach spMap. Ownership is shared, so a record found in spMap stays alive even after
    // its array lets go of it.
    std::vector<std::shared_ptr<BuffToBulletOnTrigger>> sp1;
    std::vector<std::shared_ptr<AddPlayerBuffOnTrigger>> sp2;
    std::vector<std::shared_ptr<KillCountEffect>> sp3;
    std::vector<std::shared_ptr<AddEnemyBuffOnTrigger>> sp4;
    std::vector<std::shared_ptr<FireCountDropItem>> sp5;
    std::vector<std::shared_ptr<AddGoldOnTrigger>> sp6;
    std::vector<std::shared_ptr<DropBulletOnEvent>> sp7;
    std::vector<std::shared_ptr<SlowDownRegion>> sp8;
    std::vector<std::shared_ptr<DropOnTrigger>> sp9;
    std::vector<std::shared_ptr<PercentDamage>> sp10;
    std::vector<std::shared_ptr<FootprintBullet>> sp11;
    std::vector<std::shared_ptr<BuffToBuffOnTrigger>> sp12;
    std::vector<std::shared_ptr<ModifyAccMoveMode>> sp13;
    std::vector<std::shared_ptr<PercentDamageOnStay>> sp14;
    std::vector<std::shared_ptr<CountOnAddEnemyBuff>> sp15;
    std::vector<std::shared_ptr<EmitOnAllChildDis>> sp16;
    std::vector<std::shared_ptr<PlayerRegionTag>> sp17;
    std::vector<std::shared_ptr<EmitOnShapeBulletTrigger>> sp18;
    std::vector<std::shared_ptr<PercentDamageOnAddBuff>> sp19;
    std::vector<std::shared_ptr<DropBulletOnTriggerShapeBullet>> sp20;
    std::vector<std::shared_ptr<BuffToPercentDamageOnTrigger>> sp21;
    std::vector<std::shared_ptr<DropBulletOnTriggerBullet>> sp22;
    std::vector<std::shared_ptr<DropBulletOnBeTriggerBullet>> sp23;
    std::vector<std::shared_ptr<BuffToEventOnTrigger>> sp24;
    std::vector<std::shared_ptr<RecoverByEvent>> sp25;
    std::vector<std::shared_ptr<AddBuffTag>> sp26;
    std::vector<std::shared_ptr<UpdateAddEnemyBuffOnTriggerChance>> sp27;
    std::vector<std::shared_ptr<EventByPole>> sp28;
    std::vector<std::shared_ptr<AddBuffOnStay>> sp29;
    std::vector<std::shared_ptr<KillCountDropItem>> sp30;
    std::vector<std::shared_ptr<EventOnTriggerPlayer>> sp31;
    std::vector<std::shared_ptr<EventOnShapeBulletTrigger>> sp32;
    std::vector<std::shared_ptr<DropBulletOnKill>> sp33;
    std::vector<std::shared_ptr<DropBulletAddEffect>> sp34;
    std::vector<std::shared_ptr<DropBulletOnKillBuffEnemy>> sp35;
    std::vector<std::shared_ptr<BuffTriggerOnStay>> sp36;
    std::vector<std::shared_ptr<KillDropItem>> sp37;
    std::vector<std::shared_ptr<TriggerByPlayerChargeRegion>> sp38;
    std::vector<std::shared_ptr<ChargeTimeCutDown>> sp39;
    std::vector<std::shared_ptr<TriggerCheckBuffCount>> sp40;
    std::vector<std::shared_ptr<ChangeBuffToEventOnTrigger>> sp41;
    std::vector<std::shared_ptr<BulletRecoverCountDropItem>> sp42;
    std::vector<std::shared_ptr<BounceModByBulletTrigger>> sp43;
    std::vector<std::shared_ptr<DropBulletOnRecover>> sp44;
    std::vector<std::shared_ptr<BuffToDamageOnTrigger>> sp45;
    std::vector<std::shared_ptr<DropGoldOnKill>> sp46;
    std::vector<std::shared_ptr<ExecuteKill>> sp47;
    std::vector<std::shared_ptr<PlayerTriggerBulletEvent>> sp48;
    std::vector<std::shared_ptr<FireCountDropHoly>> sp49;
    std::vector<std::shared_ptr<EnemyEventOnTrigger>> sp50;
    std::vector<std::shared_ptr<ModEnemyEventOnTrigger>> sp51;
    std::vector<std::shared_ptr<CountToBuffOnTrigger>> sp52;
    std::vector<std::shared_ptr<ModCountToBuffOnTrigger>> sp53;
    std::vector<std::shared_ptr<EmitOnAddBuff>> sp54;
    std::vector<std::shared_ptr<AddHpOnDropBullet>> sp55;
    // Registered right after sp55, so when both hold the same id, the record from this array is
    // the one spMap keeps.
    std::vector<std::shared_ptr<AddHpOnDropBullet>> sp56;
    std::vector<std::shared_ptr<ExecuteOnStay>> sp57;
    std::vector<std::shared_ptr<BounceAddOnColEnemy>> sp58;
    std::vector<std::shared_ptr<BounceAddDamage>> sp59;
    std::vector<std::shared_ptr<PassRegionDropBullet>> sp60;
    std::vector<std::shared_ptr<EventOnPassRegion>> sp61;

    // Mechanism id to record; filled when assets load, read by Process.
    static inline Common::Collections::Map<int, std::shared_ptr<Sp>> spMap;

    // The asset "bulletSp" of the settings lookup, or nothing; looked up at each call.
    static Specials* ins();

    // Applies to `bullet` every id that Env.bulletSpList lists for its bullet id and that this
    // bullet object has not handled yet (Bullet::ProcessSpecials with this registry).
    void Process(Skill::Bullet& bullet);

    // Registers the records (sp1 to sp61, each in order, replacing this asset's earlier
    // registration) and makes the registry the bullets' special applier.
    void OnAfterLoad();

    // The applier the bullets call for one unhandled id: logs "特殊机制" and the id, then
    // applies the id's record; nothing for an id without a record.
    static void Apply(int sp, Skill::Bullet& bullet);
};

}  // namespace Quorvel::Skill::Func::Bullet
