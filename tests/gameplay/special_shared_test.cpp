/*
 * Checks two bullet effects against a running shot world: a counter that reports an effect type
 * once per group of counts, and a trigger that stays deaf for a while after its bullet is fired.
 * The fixture adds a sensing bullet template to the world's content and replaces the tool's effect
 * hook with one that records the reported types. Counts are kept in the environment under a key,
 * so what a test sees depends on the key as well as on the effect object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/skill/func/bullet/special/count_effect.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"
#include "shot_world.h"

namespace ShotTest {
namespace {

using Quorvel::Skill::Bullet;
using Quorvel::Skill::Func::Bullet::Special::CountEffect;
using Quorvel::Skill::Func::Bullet::Special::SpecialFamily;
using Quorvel::Skill::Func::Bullet::Special::SpecialStats;
using Quorvel::Skill::Func::Bullet::Special::TriggerByBullet;

// A mine whose child "Sense" is the trigger through which it notices other bullets.
inline const char* kSensingMine = R"({ "object": {
  "name": "SensingMine",
  "components": [
    { "type": "Quorvel::Skill::Bullet", "fields": { "_id": 10201 } },
    { "type": "Quorvel::Skill::Func::Bullet::Special::TriggerByBullet",
      "fields": { "tris": { "tris": [ { "$ref": "SensingMine/Sense",
                                        "component": "Common::Physics2D::TriggerEnter" } ] } } } ],
  "children": [ { "name": "Sense",
                  "components": [ { "type": "Platform::CircleCollider2D",
                                    "fields": { "isTrigger": true } },
                                  { "type": "Common::Physics2D::TriggerEnter" } ] } ] } })";

class SpecialSharedTest : public ShotWorld {
  protected:
    // The base content comes first; the template is written to disk under the same path that its
    // entry names, and the entry's last field is the key by which SetUp refers to it.
    void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) override {
        ShotWorld::AddContent(entries);
        content.Write("templates/sensing_mine.json", kSensingMine);
        entries.push_back(
            {"SensingMine", "template", "templates/sensing_mine.json", {}, "", "bullet-sensing"});
    }

    void SetUp() override {
        ShotWorld::SetUp();
        bulletList.assets.AddItem("sensing", Reference("bullet-sensing"));
        bulletList.assets.OnAfterLoad();
        // Reported types land in the vector in call order, so tests can compare both number and
        // sequence.
        tool->AddSpecialEffect = [this](int type) { reported.push_back(type); };
    }

    std::vector<int> reported;
};

TEST_F(SpecialSharedTest, ACountEffectSharedByThreeBulletsReportsOnEveryFifthCount) {
    CountEffect shared;
    shared.countKey = "fireKills";
    shared.recount = 5;
    shared.type = 17;
    // The tally belongs to a shared instance and may already hold counts from other tests, so only
    // its growth is compared.
    const int64_t before = SpecialStats::ins().Acted(SpecialFamily::Counter);
    // Three bullets holding the same count effect count in turn.
    for (int i = 0; i < 12; ++i) {
        shared.Count();
    }
    // Twelve counts in groups of five report at the fifth and the tenth, and two are left over.
    EXPECT_EQ(reported, (std::vector<int>{17, 17}));
    EXPECT_EQ(env->counter.GetCount("fireKills"), 2);
    EXPECT_EQ(SpecialStats::ins().Acted(SpecialFamily::Counter) - before, 2);
}

TEST_F(SpecialSharedTest, ARecountOfZeroOrOneReportsEveryCount) {
    for (int recount : {0, 1}) {
        reported.clear();
        CountEffect effect;
        // Each pass has its own key, "k0" and then "k1", so the second does not go on from the
        // first one's count.
        effect.countKey = "k" + std::to_string(recount);
        effect.recount = recount;
        effect.type = 3;
        effect.Count();
        effect.Count();
        EXPECT_EQ(reported, (std::vector<int>{3, 3})) << "recount " << recount;
    }
}

TEST_F(SpecialSharedTest, AFreshBulletIgnoresOtherBulletsUntilItsDelayPasses) {
    // The model and the bullet id are set before Init and the shot, so that the gun fires the
    // sensing template.
    model = "sensing";
    emitterAttrs["bulletId"] = 10201;
    gun->Init(10101);
    gun->CreateBulletWithDir(glm::vec3(0), glm::vec3(1, 0, 0));
    Tick();
    std::vector<Bullet*> bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 1u);
    auto* sensing = bullets[0]->entity().GetComponent<TriggerByBullet>();
    ASSERT_NE(sensing, nullptr);
    // "Sense" is the template's only child, so index 0 is the trigger object.
    Platform::Entity& sense = bullets[0]->entity().transform().children()[0]->entity();
    auto* collider = sense.GetComponent<Platform::Collider2D>();
    ASSERT_NE(collider, nullptr);
    // The template does not disable the collider, so it is the bullet's own components that keep
    // it off at first.
    EXPECT_FALSE(collider->enabled());
    Tick(10);  // 0.2 s
    EXPECT_FALSE(collider->enabled());
    Tick(10);  // 0.4 s
    // The delay ends between the two checks: longer than the first ten ticks, over by the end of
    // the next ten.
    EXPECT_TRUE(collider->enabled());
}

}  // namespace
}  // namespace ShotTest
