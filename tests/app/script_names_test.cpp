/*
 * Checks the C++ members that scripts reach through the `native` module by evaluating small
 * JavaScript expressions and comparing what comes back. The fixture binds the reflected types into
 * the script environment, loads the demo's configuration tables and builds one global entity that
 * holds the settings, the audio manager and the script manager. A table of expressions covers the
 * kinds of many members, and the later tests cover behaviour: read-only records, destroyed
 * objects, out parameters, collection lookups and missing configuration. The C++ side and the
 * scripts share the static table registry, so some tests change it in C++ and then look again from
 * a script.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/audio/audio_manager.h"
#include "common/func/object_collector_asset.h"
#include "common/global_objects/global_objects.h"
#include "config/loader/config.h"
#include "platform/assets/text_asset.h"
#include "platform/core/world.h"
#include "platform/js/wrap/bind_registry.h"
#include "reflect/config/register.h"
#include "reflect/gameplay/register.h"
#include "script_host/env/js_manager.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

// The names scripts reach, one row per member: a property or field must read as a value (never
// a function), with the expected kind, and a settable one must keep what a script writes.
namespace {

// One check: KindOf(expression) must equal `kind`, and when `written` is set the expression must
// also be assignable.
struct NameRow {
    const char* expression;         // read from a script, with `native` in scope
    const char* kind;               // typeof the value; "object" also means not null
    const char* written = nullptr;  // a script value to assign, read back equal
};

// Rows run in order in one environment, so a value written by one row is still there for those
// after it. Record keys such as 101, 10101 and 20001 must exist in the demo tables. The kind
// "null" is for lookups that find nothing, and the TryGetValue rows read as "object" because the
// found flag and the value come back together in an array.
const NameRow kRows[] = {
    {"native.Common.Audio.AudioManager.Instance", "object"},
    {"native.Common.Audio.AudioManager.Instance.MusicVolume", "number", "0.25"},
    {"native.Common.Audio.AudioManager.Instance.SFXVolume", "number", "0.5"},
    {"native.Common.Utils.isEditor", "boolean"},
    {"native.Common.Utils.chance", "object"},
    {"native.Common.Utils.chance.val", "number", "40"},
    {"native.Common.Utils.chance.skip", "boolean"},
    {"native.Common.Utils.chance.pass", "boolean"},
    {"native.Common.Utils.RandomDir", "object"},
    {"native.Common.Utils.screenRect", "object"},
    {"native.Common.Utils.spriteTasks", "object"},
    {"native.GamePlay.Func.GlobalObjects.ins", "object"},
    {"native.GamePlay.Func.GlobalObjects.ins.cols", "object"},
    {"native.GamePlay.Func.GlobalObjects.ins.cols.Count", "number"},
    {"new native.Common.Collections.SerializedMap$object$object().Count", "number"},
    {"native.Common.Constant.App.ver", "string"},
    {"native.GamePlay.Setting.Config.ins", "object"},
    {"native.GamePlay.Setting.Config.ins.jsonAssets", "object"},
    {"native.GamePlay.Setting.Config.tables", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_item", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_item.DataList", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_item.DataMap", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_luckydraw.DataList", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_item.Get(101).Id", "number"},
    {"native.GamePlay.Setting.Config.tables.cfg_item.Get(101).Name", "string"},
    {"native.GamePlay.Setting.Config.tables.cfg_ejector.Get(10101).IsDurative", "boolean"},
    {"native.GamePlay.Setting.Config.tables.cfg_buff.Get(20001).Bufflist", "object"},
    {"native.GamePlay.Setting.Config.tables.cfg_buff.Get(20001).Bufflist[0]['$type']", "string"},
    {"native.JsManager.Ins", "object"},
    // The nine tables the battle reads, as static properties of the loader.
    {"native.GamePlay.Setting.Config.cfg_item", "object"},
    {"native.GamePlay.Setting.Config.cfg_activeskill", "object"},
    {"native.GamePlay.Setting.Config.cfg_buff", "object"},
    {"native.GamePlay.Setting.Config.cfg_monster", "object"},
    {"native.GamePlay.Setting.Config.cfg_bullet", "object"},
    {"native.GamePlay.Setting.Config.cfg_skilleffect", "object"},
    {"native.GamePlay.Setting.Config.cfg_ejector", "object"},
    {"native.GamePlay.Setting.Config.cfg_status", "object"},
    {"native.GamePlay.Setting.Config.cfg_role", "object"},
    {"native.GamePlay.Setting.Config.cfg_item.Get(101).Name", "string"},
    {"native.GamePlay.Setting.Config.cfg_ejector.get(10101).IsDurative", "boolean"},
    // Buff requests and the static registries of the reaction, event and special assets.
    {"new native.Quorvel.Buff.Tool.AddBuffArg().duration", "number"},
    {"new native.Quorvel.Buff.Tool.AddBuffArg().isNeedForceEnd", "boolean"},
    {"native.Quorvel.Buff.Tool.AddBuff", "function"},
    {"native.Quorvel.Buff.BuffTarget.prototype.AddBuff", "function"},
    {"native.Quorvel.Buff.BuffReaction.mapReaction", "object"},
    {"native.Quorvel.Buff.BuffReaction.mapReaction.Get(-1).Get(-2).length", "number"},
    {"native.Quorvel.Buff.BuffReaction.mapProcess", "object"},
    {"native.Quorvel.Enemy.EnemyEventProcessor.map", "object"},
    {"native.Quorvel.Enemy.EnemyEventProcessor.map.get('NoSuchEvent')", "null"},
    {"native.Quorvel.Skill.Func.Bullet.Specials.spMap", "object"},
    // Members of battle objects, read as accessors of their classes.
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Buff.Buff.prototype, 'attr').get", "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Buff.Buff.prototype, 'effects').get",
     "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Env.prototype, 'spFlags').get", "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Skill.Bullet.prototype, 'specialsFlags').get",
     "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Skill.Bullet.prototype, 'addBuffEvents').get",
     "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Skill.Emitter.prototype, 'bulletAsset').get",
     "function"},
    {"Object.getOwnPropertyDescriptor(native.Quorvel.Enemy.Live.prototype, 'dirtyBuffList').get",
     "function"},
    // Indexers read as get(key).
    {"native.GamePlay.Func.GlobalObjects.ins.get('settings')", "object"},
    {"native.Common.Utils.chance.get(100)", "boolean"},
    {"native.GamePlay.Setting.Config.tables.cfg_item.get(101).Id", "number"},
    {"new native.Common.Func.MapList$int$int().get(3)", "null"},
    {"new native.Common.Func.MapList$int$int().maplist.get(3)", "object"},
    // Out parameters come back with the result.
    {"new native.Common.Collections.SerializedMap$object$object().TryGetValue('a')", "object"},
    {"new native.Common.Func.MapList$int$int().maplist.TryGetValue(3)", "object"},
};

class ScriptNamesTest : public TestSupport::JsTest {
  protected:
    // Gathers the gameplay and the configuration types in one registry. A type left out of these
    // two registrations would not be bound by SetUp, and its names would be missing in scripts.
    static const Platform::Reflect::Registry& Types() {
        return TestSupport::LastingRegistry<
            &Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes,
            &Platform::Reflect::Generated::config::RegisterGeneratedTypes>();
    }

    // The order matters: types are bound first, the table texts are collected before Init reads
    // them, and the settings are filled before the global entity refers to them.
    void SetUp() override {
        JsTest::SetUp();
        Platform::Js::BindRegistry(*env, Types());
        for (std::string_view name : cfg::Tables::kFileNames) {
            std::ifstream in(std::string(QUORVEL_SOURCE_DIR "/content/demo/tables/") +
                             std::string(name) + ".json");
            std::ostringstream text;
            text << in.rdbuf();
            // The fixture owns the text assets, and `config` is handed plain pointers to them.
            // Holding each one by unique_ptr keeps its address unchanged when the vector grows.
            tables.push_back(std::make_unique<Platform::TextAsset>(std::string(name), text.str()));
            config.jsonAssets.emplace_back(tables.back().get());
        }
        config.Init();
        // Config.ins is found through this "config" entry, and the change takes effect with
        // OnAfterLoad. The last test removes the entry and sees null.
        settings.objs = {{"config", &config}};
        settings.OnAfterLoad();
        Platform::Entity* global = world.CreateEntity("Global");
        // The callback adds the entry and OnAfterLoad then makes it available to lookups, the same
        // two steps that the SerializedMap test below needs before TryGetValue finds a key.
        // Without them, ins.get('settings') would have nothing to return.
        global
            ->AddComponent<GamePlay::Func::GlobalObjects>(
                [&](GamePlay::Func::GlobalObjects& g) { g.cols.AddItem("settings", &settings); })
            ->cols.OnAfterLoad();
        global->AddComponent<Common::Audio::AudioManager>();
        global->AddComponent<JsManager>();
    }
    // The registry pointer is static and would outlive this fixture, so it is cleared before the
    // next test can see it.
    void TearDown() override { GamePlay::Setting::Config::tables = nullptr; }

    // typeof the expression's value, "null" for null.
    std::string KindOf(const std::string& expression) {
        // The expression is pasted in as the initializer of `v`, so it must be a single JavaScript
        // expression. Null is told apart by hand because typeof null is "object". A misspelled
        // last member gives "undefined", which matches no row.
        return Eval("(() => { const native = require('native'); const v = " + expression +
                    "; return v === null ? 'null' : typeof v; })()")
            .asString();
    }

    Platform::World world;
    // Declared before `config` so that it is destroyed after it: the assets outlast the object
    // that points at them.
    std::vector<std::unique_ptr<Platform::TextAsset>> tables;
    GamePlay::Setting::Config config;
    Common::Func::ObjectCollectorAsset settings;
};

TEST_F(ScriptNamesTest, EveryNamedMemberReadsAsItsKindAndSettableOnesKeepWrites) {
    for (const NameRow& row : kRows) {
        EXPECT_EQ(KindOf(row.expression), row.kind) << row.expression;
        if (row.written) {
            // Assigns, reads back and compares with === inside one script. The written numbers
            // 0.25, 0.5 and 40 are exact in binary, so they compare equal even if the member
            // stores a float; a value like 0.1 would not.
            std::string check = std::string("(() => { const native = require('native'); ") +
                                row.expression + " = " + row.written + "; return " +
                                row.expression + " === " + row.written + "; })()";
            EXPECT_TRUE(Eval(check).asBool()) << row.expression << " = " << row.written;
        }
    }
}

TEST_F(ScriptNamesTest, ExtensionOperationsAreMethodsOfTheirObjectsAndOfTheirHolder) {
    // The same operation is looked up in two places: on the object it extends, such as an entity,
    // and on the class that declares it, such as PoolExtensions.
    for (const char* expression : {
             "native.GamePlay.Func.GlobalObjects.ins.entity.CreateFromPool",
             "native.GamePlay.Func.GlobalObjects.ins.entity.PoolRecover",
             "native.GamePlay.Func.GlobalObjects.ins.entity.GetPoolKey",
             "native.GamePlay.Func.GlobalObjects.ins.Delay",
             "native.GamePlay.Func.GlobalObjects.ins.DelayFrame",
             "native.GamePlay.Func.GlobalObjects.ins.UnScaledDelay",
             "native.GamePlay.Func.GlobalObjects.ins.transform.RemoveAllChild",
             "native.Common.ObjectPool.PoolExtensions.CreateFromPool",
             "native.Common.ObjectPool.PoolExtensions.PoolRecover",
             "native.Common.Utils.Delay",
         }) {
        EXPECT_EQ(KindOf(expression), "function") << expression;
    }
    // A kind of "function" does not show that a call works, so one is made. The entity is passed
    // as the receiver without being named as an argument, and one made by CreateEntity has its
    // instance id, as a string, for its key.
    EXPECT_EQ(Eval("(() => { const g = require('native').GamePlay.Func.GlobalObjects.ins; "
                   "return g.entity.GetPoolKey() === String(g.entity.instanceId); })()")
                  .asBool(),
              true);
}

TEST_F(ScriptNamesTest, RecordsAreReadOnlyAndLookupsFollowTheTableRules) {
    // Strict mode lets a refused assignment throw, and the catch accepts that; what counts is that
    // Id still reads 101. An unknown key gives null from GetOrDefault, and equal sizes of DataList
    // and DataMap show that no record was lost to a duplicate key.
    EXPECT_EQ(Eval("(() => { 'use strict'; const t = require('native').GamePlay.Setting.Config."
                   "tables; const r = t.cfg_item.Get(101); try { r.Id = 5; } catch (e) {} "
                   "return r.Id === 101 && t.cfg_item.GetOrDefault(999999) === null && "
                   "t.cfg_item.DataMap.get(101).Name === r.Name && "
                   "t.cfg_item.DataList.length === t.cfg_item.DataMap.size; })()")
                  .asBool(),
              true);
    // Unlike GetOrDefault, Get throws for an unknown key, and the C++ message must reach the
    // script unchanged, with the table's name and the key. The 'no exception' text makes a missing
    // throw readable in the failure.
    EXPECT_EQ(Eval("(() => { try { require('native').GamePlay.Setting.Config.tables.cfg_item"
                   ".Get(999999); return 'no exception'; } catch (e) { return e.message; } })()")
                  .asString(),
              "cfg_item: no record with key 999999");
}

// Scripts ask IsValid and IsNull of objects they hold; a destroyed one still counts as set.
TEST_F(ScriptNamesTest, IsValidAndIsNullAnswerForDestroyedObjects) {
    // The entity is kept on globalThis because a local would be gone by the next Eval, and the
    // destruction has to happen between the two scripts.
    EXPECT_TRUE(Eval("(() => { const n = require('native'); globalThis.gone = "
                     "n.GamePlay.Func.GlobalObjects.ins.entity; return true; })()")
                    .asBool());
    world.DestroyImmediate(&GamePlay::Func::GlobalObjects::ins()->entity());
    // In the expected text the first pair is for the destroyed entity, valid and not null, and the
    // second pair is for a real null, the exact opposite.
    EXPECT_EQ(Eval("(() => { const U = require('native').Common.Utils; return "
                   "[U.IsValid(gone), U.IsNull(gone), U.IsValid(null), U.IsNull(null)].join(); "
                   "})()")
                  .asString(),
              "true,false,false,true");
}

// Helpers with out parameters in C++ return their result to scripts.
TEST_F(ScriptNamesTest, OutParameterHelpersReturnTheirResults) {
    // The segments (0,0)-(2,2) and (0,2)-(2,0) cross at (1,1). The second two are parallel, at y =
    // 0 and y = 1, so the result is null, which join prints as an empty field. With the holder at
    // the origin, a distance of 0.5 is inside range 1 and a distance of 5 is outside, where the
    // plural form returns an empty list.
    EXPECT_EQ(Eval("(() => { const n = require('native'); const U = n.Common.Utils; "
                   "const V = n.Platform.Vector3; "
                   "const p = U.TryGetIntersectPoint(new V(0, 0, 0), new V(2, 2, 0), "
                   "new V(0, 2, 0), new V(2, 0, 0)); "
                   "const none = U.TryGetIntersectPoint(new V(0, 0, 0), new V(1, 0, 0), "
                   "new V(0, 1, 0), new V(1, 1, 0)); "
                   "const g = n.GamePlay.Func.GlobalObjects.ins; "
                   "const near = U.GetInRangeTransform([g], new V(0.5, 0, 0), 1); "
                   "const far = U.GetInRangeTransforms([g], new V(5, 0, 0), 1); "
                   "return [p.x, p.y, none, near !== null, far.length].join(); })()")
                  .asString(),
              "1,1,,true,0");
}

TEST_F(ScriptNamesTest, IndexersAndTryGetValueAnswerAsTheCollectionsDo) {
    // Added items cannot be found until OnAfterLoad, so `before` is [false,null]. After it the
    // last 'a' wins over 5, and the stored null under 'b' is told from a missing key by its true
    // flag. list.get returns a copy: after the push it holds 7, 8 and 9, while the list itself is
    // emptied to length 0. Key 3 stays with an empty list after its last removal, but key 4 was
    // not added, so get gives null and TryGetValue gives [false,[]].
    EXPECT_EQ(Eval(R"((() => {
        const n = require('native');
        const m = new n.Common.Collections.SerializedMap$object$object();
        m.AddItem('a', 5);
        m.AddItem('b', null);
        m.AddItem('a', 'last');
        const before = m.TryGetValue('a');
        m.OnAfterLoad();
        const list = new n.Common.Func.MapList$int$int();
        list.Add(3, 7);
        list.Add(3, 8);
        const copy = list.get(3);
        copy.push(9);
        list.Remove(3, 7);
        list.Remove(3, 8);
        return [before, m.TryGetValue('a'), m.TryGetValue('b'), m.get('a'),
                list.get(3).length, copy.length, list.get(4),
                list.maplist.TryGetValue(3)[0], list.maplist.TryGetValue(4)]
            .map((v) => JSON.stringify(v)).join(' ');
    })())")
                  .asString(),
              R"([false,null] [true,"last"] [true,null] "last" 0 3 null true [false,[]])");
}

TEST_F(ScriptNamesTest, TheLoadersTablePropertiesFollowTheRegistryInForce) {
    // Takes the id from the first record, so the test depends on no particular monster, only on
    // the table having one.
    EXPECT_EQ(Eval("(() => { const C = require('native').GamePlay.Setting.Config; "
                   "return C.cfg_monster.Get(C.cfg_monster.DataList[0].Id).Id === "
                   "C.tables.cfg_monster.DataList[0].Id; })()")
                  .asBool(),
              true);
    // The properties were read successfully just before, so the error below shows that they look
    // at the registry on each read and do not keep an earlier table.
    GamePlay::Setting::Config::tables = nullptr;
    EXPECT_NE(Eval("(() => { try { require('native').GamePlay.Setting.Config.cfg_item; "
                   "return 'no exception'; } catch (e) { return e.message; } })()")
                  .asString()
                  .find("no configuration tables are loaded"),
              std::string::npos);
}

TEST_F(ScriptNamesTest, ConfigInsIsNothingWithoutAConfigEntry) {
    // Clearing the list is not enough by itself; OnAfterLoad has to run again for lookups to
    // follow it. Reading `ins` then gives null and does not throw.
    settings.objs.clear();
    settings.OnAfterLoad();
    EXPECT_EQ(KindOf("native.GamePlay.Setting.Config.ins"), "null");
}

}  // namespace
