/*
 * Holds the table that says what each special record does to a bullet: which component it adds,
 * how its fields are mapped, what the entity must already carry and which existing components it
 * changes. Specials::Sp::Process gets its row through FindRecordRule and carries it out. Records
 * are keyed by their short type name, while components are written with their full namespace,
 * since they are looked up in the type registry. A wrong name here still compiles and shows only
 * when the rule is applied.
 */
#include "gameplay/skill/func/bullet/specials/record_rules.h"

#include <algorithm>
#include <string>

namespace Quorvel::Skill::Func::Bullet {
namespace {

// A prefix for string literals, which the compiler joins: BULLET "AccMoveNext" becomes
// "Quorvel::Skill::Func::Bullet::AccMoveNext".
#define BULLET "Quorvel::Skill::Func::Bullet::"
// Expands through BULLET, so both macros must stay defined until the last row of the table.
#define SPECIAL BULLET "Special::"

// Components the added ones rely on being on the same object.
constexpr const char* kEventTarget = "Common::Event::EventTarget";
// Rows that hook into the bullet's region name this. TriggerByPlayerChargeRegion, for instance,
// counts only through the region's callbacks, so on an entity without a Region its record is
// refused and logged.
constexpr const char* kRegion = "GamePlay::Func::Region";
constexpr const char* kFootprint = "GamePlay::Func::Footprint";
constexpr const char* kBuffTarget = "Quorvel::Buff::BuffTarget";
// EventByPole needs this together with kEventTarget. Needs are checked in the order listed, and
// only the first one missing is named in the log.
constexpr const char* kPoleCollector = "Quorvel::Skill::Pole::PoleCollector";
// Needed by the two rows whose components add their touch handlers to the TriggerPlayer's set.
constexpr const char* kTriggerPlayer = SPECIAL "TriggerPlayer";
// Needed by rows whose components react to other bullets. Their touch subscription looks for a
// TriggerByBullet on the same object, and without one they would never react.
constexpr const char* kTriggerByBullet = SPECIAL "TriggerByBullet";

using Op = RecordRule::ChangeOp;

// One row per record type, in the order of the arrays sp1 to sp61.
const std::vector<RecordRule>& Rules() {
    // A row gives, in order, the record name, the component to add, the renames, the path that
    // receives spType, whether to call Listen, the needs and the changes; members left out at the
    // end keep their defaults. A null component means the record only changes components already
    // there: UpdateAddEnemyBuffOnTriggerChance adds its chance.val to that of the first
    // AddEnemyBuffOnTrigger, so 20 and 10 give 30. Two records may add the same component, as
    // DropBulletOnTriggerBullet and DropBulletOnBeTriggerBullet do, so a row can be told apart
    // only by its record name.
    static const std::vector<RecordRule> rules = {
        {"BuffToBulletOnTrigger", SPECIAL "BuffToBulletOnTrigger"},
        {"AddPlayerBuffOnTrigger", SPECIAL "AddPlayerBuffOnTrigger"},
        {"KillCountEffect", SPECIAL "KillCount", {}, "countEffect.type"},
        {"AddEnemyBuffOnTrigger", SPECIAL "AddEnemyBuffOnTrigger"},
        {"FireCountDropItem", SPECIAL "FireCountDropItem"},
        {"AddGoldOnTrigger", SPECIAL "AddGoldOnTrigger"},
        {"DropBulletOnEvent", SPECIAL "DropBulletOnEvent", {}, nullptr, true, {kEventTarget}},
        {"SlowDownRegion", SPECIAL "SlowDownOnStay", {}, nullptr, false, {kRegion}},
        {"DropOnTrigger", SPECIAL "DropItemOnTrigger"},
        {"PercentDamage", SPECIAL "PercentDamage"},
        {"FootprintBullet", SPECIAL "FootprintBullet", {}, nullptr, false, {kFootprint}},
        {"BuffToBuffOnTrigger", SPECIAL "BuffToBuffOnTrigger"},
        {"ModifyAccMoveMode",
         nullptr,
         {},
         nullptr,
         false,
         {},
         {{BULLET "AccMoveNext", "funcs.sub", "mode"}}},
        {"PercentDamageOnStay", SPECIAL "PercentDamageOnStay", {}, nullptr, false, {kRegion}},
        {"CountOnAddEnemyBuff", SPECIAL "CountOnAddEnemyBuff", {}, "countEffect.type"},
        {"EmitOnAllChildDis", SPECIAL "EmitOnAllChildDis"},
        {"PlayerRegionTag", SPECIAL "PlayerRegionTag", {}, nullptr, false, {kRegion}},
        {"EmitOnShapeBulletTrigger",
         SPECIAL "EmitOnShapeBulletTrigger",
         {},
         nullptr,
         false,
         {kTriggerByBullet}},
        {"PercentDamageOnAddBuff", SPECIAL "PercentDamageOnAddBuff"},
        {"DropBulletOnTriggerShapeBullet",
         SPECIAL "DropBulletOnTriggerShapeBullet",
         {},
         nullptr,
         false,
         {kTriggerByBullet}},
        {"BuffToPercentDamageOnTrigger", SPECIAL "BuffToPercentDamageOnTrigger"},
        {"DropBulletOnTriggerBullet",
         SPECIAL "DropBulletOnTriggerBullet",
         {},
         nullptr,
         false,
         {kTriggerByBullet}},
        {"DropBulletOnBeTriggerBullet",
         SPECIAL "DropBulletOnTriggerBullet",
         {},
         nullptr,
         false,
         {kTriggerByBullet}},
        {"BuffToEventOnTrigger", SPECIAL "BuffToEventOnTrigger"},
        {"RecoverByEvent", BULLET "RecoverByEvent", {}, nullptr, false, {kEventTarget}},
        {"AddBuffTag", SPECIAL "AddBuffTag", {}, nullptr, false, {kBuffTarget}},
        {"UpdateAddEnemyBuffOnTriggerChance",
         nullptr,
         {},
         nullptr,
         false,
         {},
         {{SPECIAL "AddEnemyBuffOnTrigger", "chance.val", "chance.val", Op::Add}}},
        {"EventByPole", SPECIAL "EventByPole", {}, nullptr, false, {kEventTarget, kPoleCollector}},
        {"AddBuffOnStay", SPECIAL "AddBuffOnStay", {}, nullptr, false, {kRegion}},
        {"KillCountDropItem", SPECIAL "KillCountDropItem"},
        {"EventOnTriggerPlayer",
         SPECIAL "EventOnTriggerPlayer",
         {},
         nullptr,
         false,
         {kTriggerPlayer}},
        {"EventOnShapeBulletTrigger",
         SPECIAL "EventOnShapeBulletTrigger",
         {},
         nullptr,
         true,
         {kEventTarget, kTriggerByBullet}},
        {"DropBulletOnKill", SPECIAL "DropBulletOnKill"},
        {"DropBulletAddEffect", SPECIAL "DropBulletAddEffect", {}, "type"},
        {"DropBulletOnKillBuffEnemy", SPECIAL "DropBulletOnKillBuffEnemy"},
        {"BuffTriggerOnStay",
         SPECIAL "BuffTriggerOnStay",
         {{"checkBuffName", "buffName"}, {"eventName", "enemyEventName"}},
         nullptr,
         false,
         {kRegion}},
        {"KillDropItem", SPECIAL "KillDropItem"},
        {"TriggerByPlayerChargeRegion",
         SPECIAL "TriggerByPlayerChargeRegion",
         {},
         nullptr,
         false,
         {kRegion}},
        {"ChargeTimeCutDown",
         SPECIAL "ChargeTimeCutDown",
         {},
         nullptr,
         false,
         {},
         {{SPECIAL "TriggerByPlayerChargeRegion", "chargeSecondsReduce", "chargeSecondsReduce",
           Op::Set, true}}},
        {"TriggerCheckBuffCount", SPECIAL "TriggerCheckBuffCount", {}, "countEffect.type"},
        {"ChangeBuffToEventOnTrigger",
         nullptr,
         {},
         nullptr,
         false,
         {},
         {{SPECIAL "BuffToEventOnTrigger", "eventName", "eventName"}}},
        {"BulletRecoverCountDropItem", SPECIAL "BulletRecoverCountDropItem"},
        {"BounceModByBulletTrigger", SPECIAL "BounceModByBulletTrigger", {{"count", "addBounce"}}},
        {"DropBulletOnRecover", SPECIAL "DropBulletOnRecover"},
        {"BuffToDamageOnTrigger", SPECIAL "BuffToDamageOnTrigger"},
        {"DropGoldOnKill", SPECIAL "DropGoldOnKill"},
        {"ExecuteKill", SPECIAL "ExecuteKill"},
        {"PlayerTriggerBulletEvent",
         SPECIAL "PlayerTriggerBulletEvent",
         {},
         nullptr,
         true,
         {kEventTarget, kTriggerPlayer}},
        {"FireCountDropHoly", SPECIAL "FireCountDropHoly"},
        {"EnemyEventOnTrigger", SPECIAL "EnemyEventOnTrigger"},
        {"ModEnemyEventOnTrigger",
         nullptr,
         {},
         nullptr,
         false,
         {},
         {{SPECIAL "EnemyEventOnTrigger", "eventName", "eventName"}}},
        {"CountToBuffOnTrigger", SPECIAL "CountToBuffOnTrigger"},
        {"ModCountToBuffOnTrigger",
         nullptr,
         {},
         nullptr,
         false,
         {},
         {{SPECIAL "CountToBuffOnTrigger", "count", "count"}}},
        {"EmitOnAddBuff", SPECIAL "EmitOnAddBuff"},
        {"AddHpOnDropBullet", SPECIAL "AddHpOnDropBullet"},
        {"ExecuteOnStay",
         SPECIAL "ExecuteOnStay",
         {{"percent", "executePercent"}},
         nullptr,
         false,
         {kEventTarget, kRegion}},
        {"BounceAddOnColEnemy", SPECIAL "BounceAddOnColEnemy"},
        {"BounceAddDamage", SPECIAL "BounceAddDamage"},
        {"PassRegionDropBullet", SPECIAL "PassRegionDropBullet", {}, nullptr, false, {kRegion}},
        {"EventOnPassRegion", SPECIAL "EventOnPassRegion", {}, nullptr, false, {kRegion}},
    };
    // The table is built on the first call and shared by later ones; being const, it never moves
    // its rows.
    return rules;
}

#undef SPECIAL
#undef BULLET

}  // namespace

// Finds the row for a record's short type name, or nullptr when there is none, which Process logs
// before it gives up on the special.
const RecordRule* FindRecordRule(std::string_view record) {
    const std::vector<RecordRule>& rules = Rules();
    // The names are compared as text and must match exactly, case included. The scan stops at the
    // first match, so a second row with the same record name would never be used.
    auto found = std::find_if(rules.begin(), rules.end(),
                              [&](const RecordRule& rule) { return record == rule.record; });
    // The pointer leads into the static table, so callers may keep it but do not own it.
    return found == rules.end() ? nullptr : &*found;
}

}  // namespace Quorvel::Skill::Func::Bullet
