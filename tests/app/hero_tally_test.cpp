/*
 * Checks that HeroTally sums the hero's path and the damage reported to it. The test builds a
 * camera, a wall, a hero and an Env that points at the hero, then moves the hero by hand between
 * Watch calls, so that each call sees one step.
 */
#include "app/hero_tally.h"

#include <gtest/gtest.h>

#include "gameplay/hub/env.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/stage/wall.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"

namespace Quorvel::App {
namespace {

TEST(HeroTally, SaysNothingWithoutAHero) {
    HeroTally tally;
    tally.Watch();
    EXPECT_EQ(tally.Summary(), "");
}

TEST(HeroTally, SumsTheWalkFrameByFrameAndTheDamageReported) {
    Platform::World world;
    Platform::Entity* camera = world.CreateEntity("Main Camera");
    camera->setTag(Platform::Camera::kMainTag);
    camera->AddComponent<Platform::Camera>();
    auto* wall = world.CreateEntity("Wall")->AddComponent<Func::Wall>([](Func::Wall& w) {
        w.rect = Platform::Rect{0, 0, 50, 50};
    });
    Platform::Entity* hero = world.CreateEntity("Hero");
    world.CreateEntity("Env")->AddComponent<Env>([&](Env& e) {
        e.wall = wall;
        e.player = hero;
    });
    auto* damage = hero->AddComponent<Player::GetDamage>();

    HeroTally tally;
    // The first call takes the starting position and adds no distance.
    tally.Watch();
    hero->transform().setPosition(glm::vec3(3, 4, 0));
    tally.Watch();
    hero->transform().setPosition(glm::vec3(3, 0, 0));
    tally.Watch();
    // Both hits come after the last Watch and still count, so damage does not wait for another
    // call.
    damage->GetSpecialDamage(5);
    damage->GetSpecialDamage(7);
    // The steps are from the origin to (3, 4), which is 5, and on to (3, 0), which is 4, together
    // 9. The straight line from start to end would be only 3, so this tells path length from
    // displacement. The damage is 5 + 7 = 12.
    EXPECT_DOUBLE_EQ(tally.distance(), 9);
    EXPECT_EQ(tally.damage(), 12);
    EXPECT_EQ(tally.Summary(), ", hero walked 9.0 units, took 12 damage");
}

}  // namespace
}  // namespace Quorvel::App
