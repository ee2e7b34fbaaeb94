/*
 * Covers a slow-down area that puts drag on the hero's body, the registration of the points around
 * the hero, and a component that turns an entity with the control direction. The area tests call
 * the trigger handlers directly with the area's collider off, except for one in which the hero
 * coasts into a live trigger. The direction tests set the stick's input, tick the world and read
 * the angles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/area/player_slow_down_area.h"
#include "gameplay/facing/update_with_ctrl_dir.h"
#include "gameplay/player/around_points.h"
#include "hero_world.h"

namespace BattleTest {
namespace {

using Quorvel::AreaEffect::PlayerSlowDownArea;
using SlowType = PlayerSlowDownArea::SlowType;

class PlayerAreaTest : public HeroWorld {
  protected:
    // Makes a trigger area of radius 10 and drag 5 at the origin. With `enabled` false only the
    // collider is off: the component still works, and the handler calls a test makes are the only
    // ones it gets.
    PlayerSlowDownArea* Area(SlowType type, bool enabled = true) {
        Platform::Entity* object = world.CreateEntity("Mud");
        auto* collider = object->AddComponent<Platform::CircleCollider2D>(
            [](Platform::CircleCollider2D& c) { c.setIsTrigger(true); });
        collider->setEnabled(enabled);
        return object->AddComponent<PlayerSlowDownArea>([type](PlayerSlowDownArea& a) {
            a.radius = 10;
            a.drag = 5;
            a.type = type;
        });
    }
    Platform::Collider2D& heroCollider() { return *player->GetComponent<Platform::Collider2D>(); }
};

// The hero's distance is measured from the area's centre at the origin, and `drag` is what its
// body should end up with.
struct DragCase {
    SlowType type;
    float distance;
    float drag;
};

class AreaDrag : public PlayerAreaTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AreaDrag, FollowsTheSlowTypeOverTheRadius) {
    PlayerSlowDownArea* area = Area(GetParam().type, false);
    player->transform().setPosition(glm::vec3(GetParam().distance, 0, 0));
    // Enter puts the hero on the area's list before Stay is called, the order in which physics
    // reports a contact.
    area->OnTriggerEnter(heroCollider());
    area->OnTriggerStay(heroCollider());
    EXPECT_FLOAT_EQ(body->drag(), GetParam().drag);
}

// Degression falls from the full drag at the centre to none at the rim: at distance 5 it is 5 * (1
// - 5 / 10) = 2.5, and at 12 it stays 0 instead of going negative. Increasing runs the other way,
// 5 * 5 / 10 = 2.5 at distance 5. None ignores the distance.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaDrag,
    ::testing::Values(DragCase{SlowType::Degression, 0, 5}, DragCase{SlowType::Degression, 5, 2.5f},
                      DragCase{SlowType::Degression, 10, 0}, DragCase{SlowType::Degression, 12, 0},
                      DragCase{SlowType::Increasing, 0, 0}, DragCase{SlowType::Increasing, 5, 2.5f},
                      DragCase{SlowType::None, 7, 5}));

TEST_F(PlayerAreaTest, TheHeroIsListedOnceAndFreedOnExitOrWhenTheAreaIsDisabled) {
    PlayerSlowDownArea* area = Area(SlowType::None, false);
    area->OnTriggerEnter(heroCollider());
    // A second Enter without an Exit must not add a second entry, or the single Exit below could
    // leave one behind.
    area->OnTriggerEnter(heroCollider());
    EXPECT_EQ(area->affectGos.size(), 1u);
    area->OnTriggerStay(heroCollider());
    area->OnTriggerExit(heroCollider());
    EXPECT_FLOAT_EQ(body->drag(), 0);
    EXPECT_TRUE(area->affectGos.empty());
    area->OnTriggerEnter(heroCollider());
    area->OnTriggerStay(heroCollider());
    // The hero is still inside and no Exit is called, so the area itself has to take back the drag
    // and empty its list.
    area->setEnabled(false);
    EXPECT_FLOAT_EQ(body->drag(), 0);
    EXPECT_TRUE(area->affectGos.empty());
}

TEST_F(PlayerAreaTest, CannotSlowDownKeepsTheDragAndOnlyThePlayerTagCounts) {
    PlayerSlowDownArea* area = Area(SlowType::None, false);
    // The hero is still listed while this count is held, which accounts for the single entry
    // below; only the drag is withheld.
    move->cannotSlowDown.count = 1;
    area->OnTriggerEnter(heroCollider());
    area->OnTriggerStay(heroCollider());
    EXPECT_FLOAT_EQ(body->drag(), 0);
    Platform::Entity* stranger = world.CreateEntity("Stranger");
    auto* strangerBody = stranger->AddComponent<Platform::Rigidbody2D>();
    auto* strangerCollider = stranger->AddComponent<Platform::CircleCollider2D>();
    area->OnTriggerEnter(*strangerCollider);
    area->OnTriggerStay(*strangerCollider);
    EXPECT_EQ(area->affectGos.size(), 1u);
    EXPECT_FLOAT_EQ(strangerBody->drag(), 0);
}

TEST_F(PlayerAreaTest, AHeroWalkingIntoTheAreaIsBraked) {
    // While enabled, the movement sets the body's velocity itself, to zero without input, which
    // would hide the braking.
    move->setEnabled(false);  // the body coasts
    PlayerSlowDownArea* area = Area(SlowType::None);
    area->transform().setPosition(glm::vec3(3, 0, 0));
    // Has to follow the disabling above, which zeroes the velocity.
    body->setVelocity({4, 0});
    Tick(60);
    EXPECT_EQ(area->affectGos.size(), 1u);
    EXPECT_FLOAT_EQ(body->drag(), 5);
    EXPECT_LT(body->velocity().x, 0.5f);
}

TEST_F(PlayerAreaTest, AroundPointsAreRegisteredLastChildFirst) {
    Platform::Entity* ring = world.CreateEntity("Around", player);
    for (const char* name : {"a", "b", "c"}) {
        world.CreateEntity(name, ring);
    }
    // The points are registered as the component is added, so the children have to exist by now.
    ring->AddComponent<Quorvel::Player::AroundPoints>();
    std::vector<std::string> names;
    for (const auto& point : env->aroundPoints) {
        names.push_back(point->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(PlayerAreaTest, UpdateWithCtrlDirTurnsWithTheInputAndKeepsItsAngleWhenReleased) {
    Platform::Entity* arrow = world.CreateEntity("Arrow");
    // Neither 0 nor the offset of 10, so an idle tick that wrote an angle would show.
    arrow->transform().setLocalEulerAngles(glm::vec3(0, 0, 45));
    auto* turn = arrow->AddComponent<Quorvel::Func::UpdateWithCtrlDir>(
        [](Quorvel::Func::UpdateWithCtrlDir& u) { u.Offset = 10; });
    EXPECT_EQ(turn->Ctrl.get(), controller);
    Tick();
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 45) << "no input: untouched";
    // Angles run anticlockwise from straight up. Left is 90, and the offset of 10 makes it 100; up
    // counts as 360 rather than 0 and gives 370.
    stick->input = {-1, 0};
    Tick();
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 100);
    stick->input = {0, 1};
    Tick();
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 370) << "360 for no turn";
    stick->input = {0, 0};
    Tick();
    EXPECT_FLOAT_EQ(arrow->transform().localEulerAngles().z, 370);
}

TEST_F(PlayerAreaTest, UpdateWithCtrlDirWritesTheSelectedAxis) {
    Platform::Entity* arrow = world.CreateEntity("Arrow");
    arrow->AddComponent<Quorvel::Func::UpdateWithCtrlDir>([](Quorvel::Func::UpdateWithCtrlDir& u) {
        u.asix = Quorvel::Func::UpdateWithCtrlDir::ENUM_ASIX::X;
    });
    // Right is 270, here without an offset, and it goes to x while y and z stay 0.
    stick->input = {1, 0};
    Tick();
    EXPECT_EQ(arrow->transform().localEulerAngles(), glm::vec3(270, 0, 0));
}

// A script keeps UpdateFunc (reading the field gives a copy) and calls it after the component
// is gone: nothing happens.
TEST_F(PlayerAreaTest, AKeptUpdateFuncDoesNothingOnceUpdateWithCtrlDirIsDestroyed) {
    Platform::Entity* arrow = world.CreateEntity("Arrow");
    auto* turn = arrow->AddComponent<Quorvel::Func::UpdateWithCtrlDir>();
    Platform::Function<void()> kept = turn->UpdateFunc;
    ASSERT_TRUE(kept);
    stick->input = {-1, 0};
    Tick();
    // Changed after the copy was taken: 90 for left plus the new offset gives 95, so the copy
    // reads the living component and not a snapshot.
    turn->Offset = 5;
    kept();
    EXPECT_FLOAT_EQ(turn->Angle.z, 95) << "the copy acts while the component lives";
    world.DestroyImmediate(arrow);
    EXPECT_NO_THROW(kept());
}

}  // namespace
}  // namespace BattleTest
