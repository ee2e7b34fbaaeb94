/*
 * Checks that settings records end up as the right components on a bullet. The fixture parses one
 * document holding a record per kind, builds a bullet with the parts those records need, and
 * leaves the records reachable by spType through the static spMap. A test puts record ids in the
 * environment's list under bullet id 10101, calls Init with the gun, then finds the component by
 * its registered name and reads fields by dotted path. The table from Rows() drives two
 * parameterized tests, one on the component and one on the record's type, and a separate test
 * covers two bullets sharing one record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../../shot_world.h"
#include "gameplay/move/acc_move.h"
#include "gameplay/skill/func/bullet/acc_move_next.h"
#include "gameplay/skill/func/bullet/bounce.h"
#include "gameplay/skill/func/bullet/specials/reflected_slot.h"
#include "gameplay/skill/func/bullet/specials/specials.h"
#include "gameplay/stage/footprint.h"
#include "gameplay/stage/region.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/documents.h"

// Every record kind, read from a settings document and driven onto a bullet: the component it
// adds (or changes) and the settings it hands over, read back through the type registry. The
// row name holds the family of the component.
namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
namespace Func = Quorvel::Skill::Func::Bullet;

// One record of every kind, spType 1000 + the array's number.
const char* kAllRecords = R"({ "type": "Quorvel::Skill::Func::Bullet::Specials", "fields": {
"sp1": [{"spType": 1001, "checkBuffName": "Fire", "emitter": {"emitType": 1, "emitterId": 80001}, "chance": {"val": 35}}],
"sp2": [{"spType": 1002, "buffId": 30013}],
"sp3": [{"spType": 1003, "countEffect": {"countKey": "kills", "recount": 4}}],
"sp4": [{"spType": 1004, "buffId": 20001, "chance": {"val": 35}, "mutexBuffName": ["Ice", "Wet"]}],
"sp5": [{"spType": 1005, "countKey": "fires", "recount": 3, "itemModel": "item_gem", "itemId": 102}],
"sp6": [{"spType": 1006, "num": 2, "chance": {"val": 50}, "countKey": "gold", "limit": 9}],
"sp7": [{"spType": 1007, "eventNames": {"listens": ["Boom"], "triggers": []}, "emitter": {"emitType": 1, "emitterId": 80001}}],
"sp8": [{"spType": 1008, "percent": 30}],
"sp9": [{"spType": 1009, "chance": {"val": 15}}],
"sp10": [{"spType": 1010, "percent": 5, "map": {"list": [{"key": 1, "val": 2.5}]}}],
"sp11": [{"spType": 1011, "emitterId": 80002, "checkTag": "Print"}],
"sp12": [{"spType": 1012, "checkBuffName": "Wet", "buffId": 20003}],
"sp13": [{"spType": 1013, "mode": 2}],
"sp14": [{"spType": 1014, "percent": 4}],
"sp15": [{"spType": 1015, "buffId": 20001, "countEffect": {"countKey": "burns", "recount": 5}}],
"sp16": [{"spType": 1016, "emitterId": 80003}],
"sp17": [{"spType": 1017, "buffId": 30014}],
"sp18": [{"spType": 1018, "chance": {"val": 60}, "shape": 3, "emitter": {"emitType": 0, "emitterId": 80004}}],
"sp19": [{"spType": 1019, "buffId": 20004, "map": {"list": [{"key": 0, "val": 3}]}}],
"sp20": [{"spType": 1020, "emitter": {"emitType": 1, "emitterId": 80005}, "shape": 2, "isDestroy": true}],
"sp21": [{"spType": 1021, "buffName": "Burn", "delay": 0.5, "percent": 8, "map": {"list": []}}],
"sp22": [{"spType": 1022, "emitter": {"emitType": 1, "emitterId": 80006}, "bulletIds": [10101], "isDestroy": false}],
"sp23": [{"spType": 1023, "emitter": {"emitType": 1, "emitterId": 80007}, "bulletIds": [10101, 10201], "isDestroy": true}],
"sp24": [{"spType": 1024, "buffName": "Ice", "eventName": "Shatter"}],
"sp25": [{"spType": 1025, "eventName": "Pop"}],
"sp26": [{"spType": 1026, "buffId": 30015}],
"sp27": [{"spType": 1027, "chance": {"val": 5}}],
"sp28": [{"spType": 1028, "connectEvents": ["On"], "disconnectEvents": ["Off", "Out"]}],
"sp29": [{"spType": 1029, "chance": {"val": 70}, "buffId": 20007, "mutexBuffNames": ["Ice"]}],
"sp30": [{"spType": 1030, "countKey": "kills30", "recount": 6, "itemModel": "item_gold", "itemId": 101}],
"sp31": [{"spType": 1031, "eventName": "Touched"}],
"sp32": [{"spType": 1032, "eventNames": {"listens": [], "triggers": ["Hit"]}, "chance": {"val": 80}, "shape": 1}],
"sp33": [{"spType": 1033, "timeLimit": 2, "emitter": {"emitType": 1, "emitterId": 80008}}],
"sp34": [{"spType": 1034}],
"sp35": [{"spType": 1035, "checkBuffName": "Burn", "emitter": {"emitType": 1, "emitterId": 80009}}],
"sp36": [{"spType": 1036, "checkBuffName": "Ice", "eventName": "Freeze"}],
"sp37": [{"spType": 1037, "chance": {"val": 25}, "checkBuffName": "Gold", "limit": 3, "limitKey": "drops"}],
"sp38": [{"spType": 1038, "chargeSeconds": 3, "perSecEventName": "Tick", "overEventName": "Done"}],
"sp39": [{"spType": 1039, "chargeSecondsReduce": 1.5}],
"sp40": [{"spType": 1040, "checkBuffName": "Wet", "countEffect": {"countKey": "wets", "recount": 2}}],
"sp41": [{"spType": 1041, "eventName": "Changed"}],
"sp42": [{"spType": 1042, "recount": 5, "itemModel": "item_gem", "itemId": 102}],
"sp43": [{"spType": 1043, "shape": 2, "count": 3, "addLimit": 4}],
"sp44": [{"spType": 1044, "emitter": {"emitType": 1, "emitterId": 80010}}],
"sp45": [{"spType": 1045, "buffName": "Wet", "extDamage": 50, "numType": 1}],
"sp46": [{"spType": 1046, "num": 3, "chance": {"val": 40}, "countKey": "gk", "limit": 8, "checkBuffName": "Gold"}],
"sp47": [{"spType": 1047, "percent": 10, "map": {"list": [{"key": 2, "val": 5}]}}],
"sp48": [{"spType": 1048, "eventNames": {"listens": [], "triggers": ["Picked"]}}],
"sp49": [{"spType": 1049, "countKey": "holy", "recount": 7, "limit": 2, "isRandPos": true}],
"sp50": [{"spType": 1050, "eventName": "Struck"}],
"sp51": [{"spType": 1051, "eventName": "Modded"}],
"sp52": [{"spType": 1052, "countKey": "c52", "buffId": 20003, "count": 3}],
"sp53": [{"spType": 1053, "count": 7}],
"sp54": [{"spType": 1054, "buffId": 20001, "emitter": {"emitType": 1, "emitterId": 80011}}],
"sp55": [{"spType": 1055, "nType": 1, "recover": 10}],
"sp56": [{"spType": 1056, "nType": 0, "recover": 3}],
"sp57": [{"spType": 1057, "percent": 12, "map": {"list": []}}],
"sp58": [{"spType": 1058, "checkBuffName": "Ice", "addBounce": 2, "addLimit": 3}],
"sp59": [{"spType": 1059, "percent": 15}],
"sp60": [{"spType": 1060, "emitter": {"emitType": 1, "emitterId": 80012}}],
"sp61": [{"spType": 1061, "eventName": "Passed"}] } })";

// A value the component must hold after the record is applied.
struct Check {
    // Only row 39 names another component here: it expects 1.5 both on its own component and on
    // the one that 1038 added before it.
    const char* component;  // nullptr: the row's component
    // Dotted path from the component down to the field, such as "emitter.emitterId". It uses the
    // component's field names, which can differ from the record's: sp43 writes "count" but row 43
    // reads "addBounce", and sp57 writes "percent" but row 57 reads "executePercent".
    const char* path;
    // Compared only when text is null and length is negative, so it is ignored in the other two
    // kinds of check. Flags use it too, as 1 or 0.
    double number;
    // A non-null pointer, even to an empty string, makes this a text check and takes priority over
    // length and number.
    const char* text;
    long length;  // -1 unless a list's length is checked
};
// Builds a number check: the null text and the length of -1 make the test fall through to the
// numeric comparison.
Check Num(const char* component, const char* path, double number) {
    return {component, path, number, nullptr, -1};
}
// Builds a text check. The number 0 is only filler, because a non-null text is tested first.
Check Text(const char* component, const char* path, const char* text) {
    return {component, path, 0, text, -1};
}
// Builds a list check. Any length from 0 up selects it, so an empty list can be expected as well;
// a negative length would turn the check into a number check against 0.
Check Len(const char* component, const char* path, long length) {
    return {component, path, 0, nullptr, length};
}

// One case of the table. The strings are literals, so the pointers stay valid for the whole run
// and rows can be copied freely by gtest.
struct Row {
    // Number of the array in the document. The record's id is 1000 plus this, so 27 stands for the
    // array "sp27" and spType 1027; the two must stay in step in the document.
    int sp;
    // Used only in the generated test name, where it lets a filter such as *_Emit_* pick a group
    // of rows. No check reads it.
    const char* family;
    // Short registered name of the record's type, compared in the second parameterized test. It
    // need not match the component: row 3 has the record KillCountEffect and the component
    // KillCount.
    const char* record;
    // Full registered name of the component expected after Init, with its namespaces. Several rows
    // may share one, as rows 22 and 23 do, because different records can configure the same
    // component type.
    const char* component;
    // Expected values after all ids of the row are applied, not just the row's own record. Row 27
    // expects a chance of 40, which is 35 from 1004 plus 5 from 1027. Row 53 expects a count of 7,
    // since 1053 replaces the 3 from 1052 rather than adding to it, while the countKey "c52" from
    // 1052 must survive.
    std::vector<Check> checks;
    // Ids applied first on the same bullet, for the records that change what they added.
    std::vector<int> before;
};

// gtest prints a row by its array.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "sp" << row.sp << " " << row.record;
}

// Returns the same table on each call. Keeping it inside a function means it is built on first
// use, so the suite registration at the bottom, which runs during static initialization, cannot
// see it before it is filled. A new record kind needs both an array in the document and a row
// here.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        Row{1,
            "Emit",
            "BuffToBulletOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToBulletOnTrigger",
            {Text(nullptr, "checkBuffName", "Fire"), Num(nullptr, "emitter.emitterId", 80001),
             Num(nullptr, "emitter.emitType", 1), Num(nullptr, "chance.val", 35)},
            {}},
        Row{2,
            "Buff",
            "AddPlayerBuffOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::AddPlayerBuffOnTrigger",
            {Num(nullptr, "buffId", 30013)},
            {}},
        Row{3,
            "Counter",
            "KillCountEffect",
            "Quorvel::Skill::Func::Bullet::Special::KillCount",
            {Text(nullptr, "countEffect.countKey", "kills"), Num(nullptr, "countEffect.recount", 4),
             Num(nullptr, "countEffect.type", 1003)},
            {}},
        Row{4,
            "Buff",
            "AddEnemyBuffOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::AddEnemyBuffOnTrigger",
            {Num(nullptr, "buffId", 20001), Num(nullptr, "chance.val", 35),
             Len(nullptr, "mutexBuffName", 2)},
            {}},
        Row{5,
            "Drop",
            "FireCountDropItem",
            "Quorvel::Skill::Func::Bullet::Special::FireCountDropItem",
            {Text(nullptr, "countKey", "fires"), Num(nullptr, "recount", 3),
             Num(nullptr, "itemId", 102), Text(nullptr, "itemModel", "item_gem")},
            {}},
        Row{6,
            "Drop",
            "AddGoldOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::AddGoldOnTrigger",
            {Num(nullptr, "num", 2), Num(nullptr, "chance.val", 50),
             Text(nullptr, "countKey", "gold"), Num(nullptr, "limit", 9)},
            {}},
        Row{7,
            "Emit",
            "DropBulletOnEvent",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnEvent",
            {Len(nullptr, "eventNames.listens", 1), Num(nullptr, "emitter.emitterId", 80001)},
            {}},
        Row{8,
            "Buff",
            "SlowDownRegion",
            "Quorvel::Skill::Func::Bullet::Special::SlowDownOnStay",
            {Num(nullptr, "percent", 30)},
            {}},
        Row{9,
            "Drop",
            "DropOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::DropItemOnTrigger",
            {Num(nullptr, "chance.val", 15)},
            {}},
        Row{10,
            "Damage",
            "PercentDamage",
            "Quorvel::Skill::Func::Bullet::Special::PercentDamage",
            {Num(nullptr, "percent", 5), Len(nullptr, "map.list", 1)},
            {}},
        Row{11,
            "Emit",
            "FootprintBullet",
            "Quorvel::Skill::Func::Bullet::Special::FootprintBullet",
            {Num(nullptr, "emitterId", 80002), Text(nullptr, "checkTag", "Print")},
            {}},
        Row{12,
            "Buff",
            "BuffToBuffOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToBuffOnTrigger",
            {Text(nullptr, "checkBuffName", "Wet"), Num(nullptr, "buffId", 20003)},
            {}},
        Row{13,
            "Core",
            "ModifyAccMoveMode",
            "Quorvel::Skill::Func::Bullet::AccMoveNext",
            {Num(nullptr, "funcs.sub", 2)},
            {}},
        Row{14,
            "Damage",
            "PercentDamageOnStay",
            "Quorvel::Skill::Func::Bullet::Special::PercentDamageOnStay",
            {Num(nullptr, "percent", 4)},
            {}},
        Row{15,
            "Counter",
            "CountOnAddEnemyBuff",
            "Quorvel::Skill::Func::Bullet::Special::CountOnAddEnemyBuff",
            {Num(nullptr, "buffId", 20001), Text(nullptr, "countEffect.countKey", "burns"),
             Num(nullptr, "countEffect.type", 1015)},
            {}},
        Row{16,
            "Emit",
            "EmitOnAllChildDis",
            "Quorvel::Skill::Func::Bullet::Special::EmitOnAllChildDis",
            {Num(nullptr, "emitterId", 80003)},
            {}},
        Row{17,
            "Buff",
            "PlayerRegionTag",
            "Quorvel::Skill::Func::Bullet::Special::PlayerRegionTag",
            {Num(nullptr, "buffId", 30014)},
            {}},
        Row{18,
            "Emit",
            "EmitOnShapeBulletTrigger",
            "Quorvel::Skill::Func::Bullet::Special::EmitOnShapeBulletTrigger",
            {Num(nullptr, "chance.val", 60), Num(nullptr, "shape", 3),
             Num(nullptr, "emitter.emitterId", 80004)},
            {}},
        Row{19,
            "Damage",
            "PercentDamageOnAddBuff",
            "Quorvel::Skill::Func::Bullet::Special::PercentDamageOnAddBuff",
            {Num(nullptr, "buffId", 20004), Len(nullptr, "map.list", 1)},
            {}},
        Row{20,
            "Emit",
            "DropBulletOnTriggerShapeBullet",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnTriggerShapeBullet",
            {Num(nullptr, "emitter.emitterId", 80005), Num(nullptr, "shape", 2),
             Num(nullptr, "isDestroy", 1)},
            {}},
        Row{21,
            "Damage",
            "BuffToPercentDamageOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToPercentDamageOnTrigger",
            {Text(nullptr, "buffName", "Burn"), Num(nullptr, "delay", 0.5),
             Num(nullptr, "percent", 8)},
            {}},
        Row{22,
            "Emit",
            "DropBulletOnTriggerBullet",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnTriggerBullet",
            {Num(nullptr, "emitter.emitterId", 80006), Len(nullptr, "bulletIds", 1),
             Num(nullptr, "isDestroy", 0)},
            {}},
        Row{23,
            "Emit",
            "DropBulletOnBeTriggerBullet",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnTriggerBullet",
            {Num(nullptr, "emitter.emitterId", 80007), Len(nullptr, "bulletIds", 2),
             Num(nullptr, "isDestroy", 1)},
            {}},
        Row{24,
            "Event",
            "BuffToEventOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToEventOnTrigger",
            {Text(nullptr, "buffName", "Ice"), Text(nullptr, "eventName", "Shatter")},
            {}},
        Row{25,
            "Core",
            "RecoverByEvent",
            "Quorvel::Skill::Func::Bullet::RecoverByEvent",
            {Text(nullptr, "eventName", "Pop")},
            {}},
        Row{26,
            "Buff",
            "AddBuffTag",
            "Quorvel::Skill::Func::Bullet::Special::AddBuffTag",
            {Num(nullptr, "buffId", 30015)},
            {}},
        Row{27,
            "Buff",
            "UpdateAddEnemyBuffOnTriggerChance",
            "Quorvel::Skill::Func::Bullet::Special::AddEnemyBuffOnTrigger",
            {Num(nullptr, "chance.val", 40)},
            {1004}},
        Row{28,
            "Event",
            "EventByPole",
            "Quorvel::Skill::Func::Bullet::Special::EventByPole",
            {Len(nullptr, "connectEvents", 1), Len(nullptr, "disconnectEvents", 2)},
            {}},
        Row{29,
            "Buff",
            "AddBuffOnStay",
            "Quorvel::Skill::Func::Bullet::Special::AddBuffOnStay",
            {Num(nullptr, "chance.val", 70), Num(nullptr, "buffId", 20007),
             Len(nullptr, "mutexBuffNames", 1)},
            {}},
        Row{30,
            "Drop",
            "KillCountDropItem",
            "Quorvel::Skill::Func::Bullet::Special::KillCountDropItem",
            {Text(nullptr, "countKey", "kills30"), Num(nullptr, "recount", 6),
             Num(nullptr, "itemId", 101), Text(nullptr, "itemModel", "item_gold")},
            {}},
        Row{31,
            "Event",
            "EventOnTriggerPlayer",
            "Quorvel::Skill::Func::Bullet::Special::EventOnTriggerPlayer",
            {Text(nullptr, "eventName", "Touched")},
            {}},
        Row{32,
            "Event",
            "EventOnShapeBulletTrigger",
            "Quorvel::Skill::Func::Bullet::Special::EventOnShapeBulletTrigger",
            {Len(nullptr, "eventNames.triggers", 1), Num(nullptr, "chance.val", 80),
             Num(nullptr, "shape", 1)},
            {}},
        Row{33,
            "Emit",
            "DropBulletOnKill",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnKill",
            {Num(nullptr, "timeLimit", 2), Num(nullptr, "emitter.emitterId", 80008)},
            {}},
        Row{34,
            "Emit",
            "DropBulletAddEffect",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletAddEffect",
            {Num(nullptr, "type", 1034)},
            {}},
        Row{35,
            "Emit",
            "DropBulletOnKillBuffEnemy",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnKillBuffEnemy",
            {Text(nullptr, "checkBuffName", "Burn"), Num(nullptr, "emitter.emitterId", 80009)},
            {}},
        Row{36,
            "Event",
            "BuffTriggerOnStay",
            "Quorvel::Skill::Func::Bullet::Special::BuffTriggerOnStay",
            {Text(nullptr, "buffName", "Ice"), Text(nullptr, "enemyEventName", "Freeze")},
            {}},
        Row{37,
            "Drop",
            "KillDropItem",
            "Quorvel::Skill::Func::Bullet::Special::KillDropItem",
            {Num(nullptr, "chance.val", 25), Text(nullptr, "checkBuffName", "Gold"),
             Num(nullptr, "limit", 3), Text(nullptr, "limitKey", "drops")},
            {}},
        Row{38,
            "Trigger",
            "TriggerByPlayerChargeRegion",
            "Quorvel::Skill::Func::Bullet::Special::TriggerByPlayerChargeRegion",
            {Num(nullptr, "chargeSeconds", 3), Text(nullptr, "perSecEventName", "Tick"),
             Text(nullptr, "overEventName", "Done")},
            {}},
        Row{39,
            "Trigger",
            "ChargeTimeCutDown",
            "Quorvel::Skill::Func::Bullet::Special::ChargeTimeCutDown",
            {Num(nullptr, "chargeSecondsReduce", 1.5),
             Num("Quorvel::Skill::Func::Bullet::Special::TriggerByPlayerChargeRegion",
                 "chargeSecondsReduce", 1.5)},
            {1038}},
        Row{40,
            "Counter",
            "TriggerCheckBuffCount",
            "Quorvel::Skill::Func::Bullet::Special::TriggerCheckBuffCount",
            {Text(nullptr, "checkBuffName", "Wet"), Text(nullptr, "countEffect.countKey", "wets"),
             Num(nullptr, "countEffect.type", 1040)},
            {}},
        Row{41,
            "Event",
            "ChangeBuffToEventOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToEventOnTrigger",
            {Text(nullptr, "eventName", "Changed"), Text(nullptr, "buffName", "Ice")},
            {1024}},
        Row{42,
            "Drop",
            "BulletRecoverCountDropItem",
            "Quorvel::Skill::Func::Bullet::Special::BulletRecoverCountDropItem",
            {Num(nullptr, "recount", 5), Num(nullptr, "itemId", 102),
             Text(nullptr, "itemModel", "item_gem")},
            {}},
        Row{43,
            "Damage",
            "BounceModByBulletTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BounceModByBulletTrigger",
            {Num(nullptr, "shape", 2), Num(nullptr, "addBounce", 3), Num(nullptr, "addLimit", 4)},
            {}},
        Row{44,
            "Emit",
            "DropBulletOnRecover",
            "Quorvel::Skill::Func::Bullet::Special::DropBulletOnRecover",
            {Num(nullptr, "emitter.emitterId", 80010)},
            {}},
        Row{45,
            "Damage",
            "BuffToDamageOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::BuffToDamageOnTrigger",
            {Text(nullptr, "buffName", "Wet"), Num(nullptr, "extDamage", 50),
             Num(nullptr, "numType", 1)},
            {}},
        Row{46,
            "Drop",
            "DropGoldOnKill",
            "Quorvel::Skill::Func::Bullet::Special::DropGoldOnKill",
            {Num(nullptr, "num", 3), Num(nullptr, "chance.val", 40),
             Text(nullptr, "countKey", "gk"), Num(nullptr, "limit", 8),
             Text(nullptr, "checkBuffName", "Gold")},
            {}},
        Row{47,
            "Kill",
            "ExecuteKill",
            "Quorvel::Skill::Func::Bullet::Special::ExecuteKill",
            {Num(nullptr, "percent", 10), Len(nullptr, "map.list", 1)},
            {}},
        Row{48,
            "Event",
            "PlayerTriggerBulletEvent",
            "Quorvel::Skill::Func::Bullet::Special::PlayerTriggerBulletEvent",
            {Len(nullptr, "eventNames.triggers", 1)},
            {}},
        Row{49,
            "Drop",
            "FireCountDropHoly",
            "Quorvel::Skill::Func::Bullet::Special::FireCountDropHoly",
            {Text(nullptr, "countKey", "holy"), Num(nullptr, "recount", 7),
             Num(nullptr, "limit", 2), Num(nullptr, "isRandPos", 1)},
            {}},
        Row{50,
            "Event",
            "EnemyEventOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::EnemyEventOnTrigger",
            {Text(nullptr, "eventName", "Struck")},
            {}},
        Row{51,
            "Event",
            "ModEnemyEventOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::EnemyEventOnTrigger",
            {Text(nullptr, "eventName", "Modded")},
            {1050}},
        Row{52,
            "Buff",
            "CountToBuffOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::CountToBuffOnTrigger",
            {Text(nullptr, "countKey", "c52"), Num(nullptr, "buffId", 20003),
             Num(nullptr, "count", 3)},
            {}},
        Row{53,
            "Buff",
            "ModCountToBuffOnTrigger",
            "Quorvel::Skill::Func::Bullet::Special::CountToBuffOnTrigger",
            {Num(nullptr, "count", 7), Text(nullptr, "countKey", "c52")},
            {1052}},
        Row{54,
            "Emit",
            "EmitOnAddBuff",
            "Quorvel::Skill::Func::Bullet::Special::EmitOnAddBuff",
            {Num(nullptr, "buffId", 20001), Num(nullptr, "emitter.emitterId", 80011)},
            {}},
        Row{55,
            "Drop",
            "AddHpOnDropBullet",
            "Quorvel::Skill::Func::Bullet::Special::AddHpOnDropBullet",
            {Num(nullptr, "nType", 1), Num(nullptr, "recover", 10)},
            {}},
        Row{56,
            "Drop",
            "AddHpOnDropBullet",
            "Quorvel::Skill::Func::Bullet::Special::AddHpOnDropBullet",
            {Num(nullptr, "nType", 0), Num(nullptr, "recover", 3)},
            {}},
        Row{57,
            "Kill",
            "ExecuteOnStay",
            "Quorvel::Skill::Func::Bullet::Special::ExecuteOnStay",
            {Num(nullptr, "executePercent", 12)},
            {}},
        Row{58,
            "Damage",
            "BounceAddOnColEnemy",
            "Quorvel::Skill::Func::Bullet::Special::BounceAddOnColEnemy",
            {Text(nullptr, "checkBuffName", "Ice"), Num(nullptr, "addBounce", 2),
             Num(nullptr, "addLimit", 3)},
            {}},
        Row{59,
            "Damage",
            "BounceAddDamage",
            "Quorvel::Skill::Func::Bullet::Special::BounceAddDamage",
            {Num(nullptr, "percent", 15)},
            {}},
        Row{60,
            "Emit",
            "PassRegionDropBullet",
            "Quorvel::Skill::Func::Bullet::Special::PassRegionDropBullet",
            {Num(nullptr, "emitter.emitterId", 80012)},
            {}},
        Row{61,
            "Event",
            "EventOnPassRegion",
            "Quorvel::Skill::Func::Bullet::Special::EventOnPassRegion",
            {Text(nullptr, "eventName", "Passed")},
            {}},
    };
    return rows;
}

// Components the record kinds need on the bullet's object, added when their type exists.
const char* kCarried[] = {"Common::Event::EventTarget", "Quorvel::Buff::BuffTarget",
                          "Quorvel::Skill::Pole::PoleCollector",
                          "Quorvel::Skill::Func::Bullet::Special::TriggerPlayer",
                          "Quorvel::Skill::Func::Bullet::Special::TriggerByBullet"};

// Shared fixture without a parameter, so plain TEST_F cases can use it and the table suite can
// derive from it. It works with two registry expressions: the inherited `registry` reads the
// document, and processRegistry() looks up types and fields.
class SpecialsTableWorld : public ShotWorld {
  protected:
    // Runs before each test, so a test begins with a freshly read document and a newly initialized
    // gun. The base setup goes first because later lines use members it provides, such as the
    // registry and the gun.
    void SetUp() override {
        ShotWorld::SetUp();
        // Type lookups by name in the tests go through this registry, so the generated types have
        // to be registered before a bullet is built or a component is searched for.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(processRegistry());
        // Parses the document into an object whose concrete type comes from its "type" entry,
        // which is why the result arrives as a plain Platform::Object.
        std::unique_ptr<Platform::Object> read =
            Platform::Serialize::ReadSettings(kAllRecords, registry, {"bullet_sp.json", {}});
        // Moves ownership from the generic pointer to the typed one. dynamic_cast gives null both
        // for a null result and for an object of another type, so the assertion below catches
        // either case.
        asset.reset(dynamic_cast<Func::Specials*>(read.release()));
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without its
        // records.
        ASSERT_NE(asset, nullptr);
        // The same 10101 is given to the bullet's _id and used as the key when ids are added to
        // bulletSpList. Changing it in one place alone would separate the bullet from its records.
        gun->Init(10101);
    }

    static Platform::Reflect::Registry& processRegistry() {
        return Platform::Reflect::ProcessRegistry();
    }

    // A bullet carrying what the records need, with a homing mover in Player mode.
    Bullet* MakeBullet() {
        // Builds the object while it is inactive and activates it once at the end, so whatever
        // activation starts finds the full set of components. Init is left to the caller, because
        // the record ids have to be in the list first.
        Platform::Entity* object = world.CreateEntity("Special");
        object->SetActive(false);
        // The id is set through the callback as the component is added, so no later step sees the
        // bullet without it.
        auto* bullet = object->AddComponent<Bullet>([](Bullet& b) { b._id = 10101; });
        object->AddComponent<Platform::Rigidbody2D>();
        object->AddComponent<Platform::CircleCollider2D>();
        object->AddComponent<GamePlay::Func::Region>();
        object->AddComponent<GamePlay::Func::Footprint>();
        object->AddComponent<GamePlay::Func::AccMove>();
        // Row 13 expects this component's funcs.sub to read 2 after Init and also expects exactly
        // one AccMoveNext. The record must therefore change this mover; adding a second one would
        // fail the count.
        object->AddComponent<Func::AccMoveNext>(
            [](Func::AccMoveNext& n) { n.funcs.sub = Func::AccMoveNext::Mode::Player; });
        object->AddComponent<Func::Bounce>();
        for (const char* name : kCarried) {
            // A name that is not registered, or a type without an addComponent function, is passed
            // over without a failure, and the bullet simply goes without that component.
            if (const auto* type = processRegistry().Find(name); type && type->addComponent) {
                // The empty callback leaves the component with its default settings.
                type->addComponent(*object, [](Platform::Component&) {});
            }
        }
        // Must stay after the last component is added; see the inactive start above.
        object->SetActive(true);
        return bullet;
    }

    // The one component of the registered type `name` on `bullet`, as a reflected object.
    static Func::ReflectedObject Only(const Bullet& bullet, const char* name) {
        // Gives null for an unregistered name, which the next statement turns into an empty list
        // instead of dereferencing it.
        const Platform::Reflect::TypeInfo* type = processRegistry().Find(name);
        std::vector<Func::ReflectedObject> found =
            type ? Func::ComponentsOf(processRegistry(), bullet.entity(), *type)
                 : std::vector<Func::ReflectedObject>();
        // Zero matches and several matches both give a default object, so a duplicate component is
        // never hidden by picking the first one.
        return found.size() == 1 ? found[0] : Func::ReflectedObject{};
    }

    // Reads the number at a dotted path. A path that is not found gives -1, a value the tests here
    // never expect, so a missing field fails the comparison instead of passing as zero.
    static double NumberAt(Func::ReflectedObject object, const char* path) {
        std::optional<Func::ReflectedSlot> slot =
            Func::ReflectedSlot::Find(processRegistry(), object, path);
        return slot ? slot->Read().ToNumber() : -1;
    }

    // Keeps the parsed settings alive for the length of a test. As a member of the derived fixture
    // it is destroyed before the members of ShotWorld.
    std::unique_ptr<Func::Specials> asset;
};

// Adds the Row parameter to the fixture; both TEST_P cases below run once for each row.
class SpecialsRecordTable : public SpecialsTableWorld, public ::testing::WithParamInterface<Row> {};

// A record's settings are copied into each component, so the chance that sp27 raises is the
// bullet's own: a second bullet starts from the record's chance again, and the record keeps it.
TEST_F(SpecialsTableWorld, Buff_TheChanceRaisedBySp27IsEachBulletsOwn) {
    // Order matters: 1004 adds the component whose chance 1027 then raises. Both ids are listed
    // once and serve both bullets.
    env->bulletSpList.Add(10101, 1004);
    env->bulletSpList.Add(10101, 1027);
    Bullet* first = MakeBullet();
    // Init comes before the second bullet is made, so a change leaking from the first bullet into
    // shared settings would already be in place when the second one starts.
    first->Init(gun);
    Bullet* second = MakeBullet();
    second->Init(gun);
    const char* buff = "Quorvel::Skill::Func::Bullet::Special::AddEnemyBuffOnTrigger";
    // 35 from sp4 plus 5 from sp27 is 40. Reading this after both Init calls also shows that the
    // second bullet did not raise the first one's chance again.
    EXPECT_DOUBLE_EQ(NumberAt(Only(*first, buff), "chance.val"), 40);
    // If the raise had been written to a shared record, the second bullet would start from 40 and
    // end at 45.
    EXPECT_DOUBLE_EQ(NumberAt(Only(*second, buff), "chance.val"), 40);
    std::shared_ptr<Func::Specials::Sp> record;
    // The lookup has to succeed before the record is dereferenced, so this is an assertion that
    // ends the test rather than an expectation.
    ASSERT_TRUE(Func::Specials::spMap.TryGetValue(1004, record));
    // The static cast is valid because 1004 is registered as an AddEnemyBuffOnTrigger record,
    // which row 4 of the table checks separately. The stored value must still be 35, not 40.
    EXPECT_FLOAT_EQ(
        std::static_pointer_cast<Func::Specials::AddEnemyBuffOnTrigger>(record)->chance.val, 35);
}

// Applies the row's records to one bullet and compares the component's fields. Problems that make
// further reading pointless, such as a missing type, component or path, end the test; a wrong
// value is only recorded, so the remaining checks of the row still run.
TEST_P(SpecialsRecordTable, AddsItsComponentWithTheRecordsSettings) {
    const Row& row = GetParam();
    // Prerequisites go in ahead of the row's own id. Row 41, for example, lists 1024 and then
    // 1041: the buffName "Ice" comes from the first and the eventName "Changed" from the second.
    for (int id : row.before) {
        env->bulletSpList.Add(10101, id);
    }
    // The list has to be complete before Init below, since the checks read the bullet straight
    // after that call with no update in between.
    env->bulletSpList.Add(10101, 1000 + row.sp);
    Bullet* bullet = MakeBullet();
    bullet->Init(gun);
    const Platform::Reflect::Registry& types = processRegistry();
    const Platform::Reflect::TypeInfo* type = types.Find(row.component);
    ASSERT_NE(type, nullptr) << row.component << " is not a registered type";
    std::vector<Func::ReflectedObject> found = Func::ComponentsOf(types, bullet->entity(), *type);
    // Exactly one is required. Zero means the record added nothing, and two would mean that a
    // record meant to change a component, such as 1051 after 1050, added another instead.
    ASSERT_EQ(found.size(), 1u) << row.component << " on the bullet";
    for (const Check& check : row.checks) {
        // Starts from the row's component for each check, so a check that names another component
        // does not affect the next one.
        Func::ReflectedObject holder = found[0];
        if (check.component) {
            const Platform::Reflect::TypeInfo* other = types.Find(check.component);
            ASSERT_NE(other, nullptr) << check.component;
            std::vector<Func::ReflectedObject> others =
                Func::ComponentsOf(types, bullet->entity(), *other);
            ASSERT_EQ(others.size(), 1u) << check.component;
            holder = others[0];
        }
        // Resolves the path on the live component, so the value read is what the bullet holds
        // after Init and not what the document says.
        std::optional<Func::ReflectedSlot> slot =
            Func::ReflectedSlot::Find(types, holder, check.path);
        ASSERT_TRUE(slot) << check.path;
        Platform::Reflect::Dynamic value = slot->Read();
        // The order of these branches decides the kind of check: text first, then list length,
        // then number.
        if (check.text) {
            EXPECT_EQ(value.ToString(), check.text) << check.path;
        } else if (check.length >= 0) {
            // The cast gives both sides the same signed type as the expected length.
            EXPECT_EQ(static_cast<long>(value.Length()), check.length) << check.path;
        } else {
            // A flag is checked as 1 or 0.
            const double number = value.kind() == Platform::Reflect::Dynamic::Kind::Bool
                                      ? (value.ToBool() ? 1 : 0)
                                      : value.ToNumber();
            // The fractions in the table, 0.5 and 1.5, are exact in binary, so this strict
            // comparison holds even for a value stored as float. An expected value such as 0.1
            // would fail for a float field.
            EXPECT_DOUBLE_EQ(number, check.number) << check.path;
        }
    }
}

// Needs no bullet: the document read in SetUp is enough to make the record available by its id.
// Rows 55 and 56 expect the same record type under two different ids.
TEST_P(SpecialsRecordTable, RegistersUnderItsSpTypeAsItsRecordType) {
    const Row& row = GetParam();
    std::shared_ptr<Func::Specials::Sp> record;
    ASSERT_TRUE(Func::Specials::spMap.TryGetValue(1000 + row.sp, record));
    // A key can be present with a null pointer, and the typeid expression below dereferences the
    // record.
    ASSERT_NE(record, nullptr);
    // typeid on the dereferenced record is meant to yield the concrete record type rather than the
    // Sp base, so the lookup tells the kinds apart.
    const Platform::Reflect::TypeInfo* type = processRegistry().Find(typeid(*record));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, row.record);
}

// Runs 61 rows through two tests, which makes 122 cases. ValuesIn takes its own copy of the rows.
INSTANTIATE_TEST_SUITE_P(Records, SpecialsRecordTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // gtest needs unique names made of letters, digits and underscores,
                             // so family and record must keep to those. The number keeps names
                             // apart where the rest is equal: sp55_Drop_AddHpOnDropBullet and
                             // sp56_Drop_AddHpOnDropBullet.
                             return "sp" + std::to_string(info.param.sp) + "_" + info.param.family +
                                    "_" + info.param.record;
                         });

}  // namespace
}  // namespace ShotTest
