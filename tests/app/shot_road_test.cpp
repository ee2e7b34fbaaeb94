#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/battle_tally.h"
#include "app/demo_tables.h"
#include "app/game_start.h"
#include "config/loader/config.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"
#include "platform/serialize/registry_document_reader.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::App {
namespace {

// The road of one shot on the demo content: the bundle arms the hero's emitter with ejector
// 10101 from the tables, which aims ember bolts (atk 12, critical x 1.5) at the one mossling
// (hp 40) on screen. Every draw is scripted to 0, so every roll is a critical hit: three hits
// of 18, the enemy dies inside the third before its damage event, drops its gem (item 201),
// which the hero's magnet pulls in and the hero picks up.
TEST(ShotRoadTest, OneShotFromTheEmitterToThePickedUpGem) {
    RegisterLayers();
    LoadTablesOnSceneLoads();
    Platform::World world;
    Platform::LogCapture log;
    Platform::Random::Instance().Seed(3);
    int64_t frames = StartGame(world, QUORVEL_SOURCE_DIR "/content/demo",
                               std::make_unique<Platform::Serialize::RegistryDocumentReader>(
                                   Platform::Reflect::ProcessRegistry()),
                               0.02f, 600);
    BattleTally tally;
    for (; frames < 900 && !(Env::ins() && Env::ins()->emitters.Get(10101)); ++frames) {
        world.Tick(0.02f);
        tally.Watch();
        if (Env* env = Env::ins()) {
            env->enemiesGenerator->spawnDatas.clear();  // the test places its own enemy
        }
    }
    Env* env = Env::ins();
    ASSERT_NE(env, nullptr);
    Skill::Emitter* gun = env->emitters.Get(10101).get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->skillId, 1);
    ASSERT_TRUE(env->enemies.empty());
    // The bundle also lists special mechanisms for the bolt; the road of one shot is the
    // template's components alone.
    env->bulletSpList.Clear();

    std::vector<std::string> road;
    env->gameEvent.CauseDamage.AddListener(
        [&](int damage) { road.push_back("CauseDamage " + std::to_string(damage)); });
    env->gameEvent.EnemyDead.AddListener(
        [&](Platform::Ref<Enemy::Base>) { road.push_back("EnemyDead"); });
    env->gameEvent.PlayerGetItem.AddListener(
        [&](int id, glm::vec3) { road.push_back("PlayerGetItem " + std::to_string(id)); });

    std::vector<double> zeros(4000, 0.0);
    Platform::Random::Instance().ClearScript();
    for (double zero : zeros) {
        Platform::Random::Instance().Script({zero});
    }
    Platform::Task<Platform::Ref<Enemy::Base>> spawned =
        env->enemiesGenerator->SpawnEnemy(1001, glm::vec2(4, 1), false, -1);
    for (int i = 0; i < 10 && !spawned.IsCompleted(); ++i, ++frames) {
        world.Tick(0.02f);
    }
    ASSERT_TRUE(spawned.IsCompleted());
    auto* mossling = dynamic_cast<Enemy::Live*>(spawned.result().get());
    ASSERT_NE(mossling, nullptr);
    // The bundle hands element buffs to the first enemies every second; the road of one shot
    // is the bullets' alone, so this enemy refuses buffs.
    if (Buff::BuffTarget* buffs = mossling->buffTarget.get()) {
        buffs->setEnabled(false);
    }
    for (int i = 0; i < 600 && road.size() < 5; ++i, ++frames) {
        world.Tick(0.02f);
        tally.Watch();
    }
    EXPECT_EQ(road, (std::vector<std::string>{"CauseDamage 18", "CauseDamage 18", "EnemyDead",
                                              "CauseDamage 18", "PlayerGetItem 201"}));
    EXPECT_EQ(mossling->hp(), 40 - 3 * 18);
    for (int i = 0; i < 60 && mossling->entity().activeSelf(); ++i, ++frames) {
        world.Tick(0.02f);
    }
    EXPECT_FALSE(mossling->entity().activeSelf()) << "the dead mossling dissolves into its pool";
    EXPECT_TRUE(env->enemies.empty());
    EXPECT_GE(tally.shots(), 3);
    EXPECT_EQ(tally.hits(), 3);
    EXPECT_EQ(tally.dead(), 1);
    EXPECT_EQ(tally.gemsDropped(), 1);
    EXPECT_EQ(tally.pickedUp(), 1);
    EXPECT_TRUE(log.Contains("bundle: the hero's emitter fires ejector 10101"));
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty())
        << log.Texts(Platform::LogLevel::Error)[0];
    Platform::Random::Instance().ClearScript();
    world.SendAppQuit();
    if (JsTool* tool = JsTool::ins()) {
        tool->ResetCallbacks();
    }
    GamePlay::Setting::Config::tables = nullptr;
}

}  // namespace
}  // namespace Quorvel::App
