#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "buff_world.h"
#include "shot_world.h"

namespace BattleTest {

// The shot's battle (ShotWorld: an emitter "Gun" and bullet templates) whose enemies carry
// buffs, with the three buff settings assets: what enemy event processors and buff reactions
// need to fire bullets. The gun is armed with ejector 10101 and fires "mine" bullets, which
// stay where they are made; it never fires by itself (no `excute`). Buff attributes come from
// `buffAttrs`.
class DropWorld : public ShotTest::ShotWorld {
  protected:
    static constexpr int kEjector = 10101;

    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        content.Write("templates/enemy.json", kBuffEnemyTemplate);
    }

    void SetUp() override {
        ShotWorld::SetUp();
        Quorvel::Data::BuffData::cfgs.clear();
        InstallBuffAssets(settings, reaction, perform, processor);
        tool->GetBuffAttr = [this](int id, std::string key) {
            auto found = buffAttrs.find({id, key});
            return found == buffAttrs.end() ? 0.0f : found->second;
        };
        model = "mine";
        gun->Init(kEjector);
    }

    void TearDown() override {
        Quorvel::Data::BuffData::cfgs.clear();
        ResetBuffAssets(reaction, processor);
        ShotWorld::TearDown();
    }

    // Defines buff `id` named `name` without effects, lasting `seconds`.
    void Define(int id, const std::string& name, float seconds = 5) {
        Quorvel::Data::BuffData::Data data;
        data.buffName = name;
        Quorvel::Data::BuffData::cfgs.Set(id, data);
        buffAttrs[{id, "duration"}] = seconds * 1000;
    }

    // A living enemy of monster 1 standing at `pos`, with its holder.
    Quorvel::Enemy::Live* SpawnHolder(glm::vec2 pos) {
        Quorvel::Enemy::Live* enemy = SpawnTarget(1, pos);
        EXPECT_TRUE(enemy && enemy->buffTarget);
        return enemy;
    }

    // Where the active bullets stand, in the order they were made.
    std::vector<glm::vec2> BulletPlaces() const {
        std::vector<glm::vec2> places;
        for (Quorvel::Skill::Bullet* bullet : ActiveBullets()) {
            places.emplace_back(bullet->transform().position());
        }
        return places;
    }

    Quorvel::Buff::BuffReaction reaction;
    Quorvel::Buff::BuffPerform perform;
    Quorvel::Enemy::EnemyEventProcessor processor;
    std::map<std::pair<int, std::string>, float> buffAttrs;
};

}  // namespace BattleTest
