/*
 * Drives native components from script text and checks the outcome on both sides. A test builds
 * entities in the physics scene, hands them to the script as globals with Expose, and sets
 * properties and listeners there with Eval. It then steps the world or calls a method from the
 * script, and reads back what the listeners gathered and what the native objects hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/move/move_to_target.h"
#include "gameplay/move/rotate_content.h"
#include "gameplay/stage/avatar_pos.h"
#include "gameplay/stage/region.h"
#include "gameplay/stage/wall.h"
#include "move_scene.h"
#include "platform/js/call.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/registry.h"
#include "reflect/gameplay/register.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

// What a bundle author does with the movers, regions and walls through their wrappers.
namespace GamePlay::Func {
namespace {

using Quorvel::Func::Wall;

// The scene is the base class and the script environment a member. gtest calls SetUp and TearDown
// of the running test only, so the member's are called by hand.
class MoversFromScriptsTest : public Testing::MoveScene {
  protected:
    void SetUp() override {
        MoveScene::SetUp();
        script.SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the script side goes first, while the scene its globals refer to
        // has not been torn down.
        script.TearDown();
        MoveScene::TearDown();
    }

    // An environment with the gameplay wrappers bound.
    class Script : public TestSupport::JsTest {
      public:
        void SetUp() override {
            JsTest::SetUp();
            // env is dereferenced here, so the base SetUp has to run before this. The types must
            // be bound before a test passes one of their objects to a script.
            Platform::Js::BindRegistry(*env, Types());
        }
        // Drops the environment at once; left to the fixture's destructor, it would outlive the
        // scene's TearDown.
        void TearDown() override { env.reset(); }
        // gtest leaves TestBody pure virtual, so an empty one is needed to hold a Script as a
        // plain member.
        void TestBody() override {}
        using JsTest::Eval;
        using JsTest::EvalFunction;

        static const Platform::Reflect::Registry& Types() {
            return TestSupport::LastingRegistry<
                &Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes>();
        }
    };

    // Makes `object` the script global `name` (its wrapper).
    template <class T>
    void Expose(const std::string& name, T& object) {
        // Evaluates a script function that stores its argument, then calls it with a native
        // reference. The name is pasted between quotes in the source, so it must contain neither a
        // quote nor a backslash.
        script.EvalFunction("(v) => { globalThis['" + name + "'] = v; }").As<void(T&)>()(object);
    }
    Platform::Value Eval(const std::string& text) { return script.Eval(text); }

    Script script;
};

TEST_F(MoversFromScriptsTest, ABundleSteersAnEnemyAndHearsItsFacing) {
    Platform::Entity* hero = At("hero", {-3, 0});
    Platform::Entity* enemy = Mover("enemy", {0, 0});
    MoveToTarget* chase = enemy->AddComponent<MoveToTarget>();
    Expose("chase", *chase);
    Expose("hero", *hero);
    Eval(R"(
        globalThis.seen = [];
        chase.moveSpeed = 3;
        chase.target = hero;
        chase.OnFacingChange = (f) => seen.push(f);
    )");
    Step();
    EXPECT_EQ(chase->target.get(), hero);
    // The hero stands 3 to the left, so the listener and the property both give -1, and dir.x is
    // the raw offset -3.
    EXPECT_EQ(Eval("seen.join(',') + ' ' + chase.facing + ' ' + chase.dir.x").asString(),
              "-1 -1 -3");
    Eval("chase.Stop()");
    EXPECT_FALSE(chase->target);
}

TEST_F(MoversFromScriptsTest, ABundleListensToARegionAndResizesTheArena) {
    Platform::Entity* area = At("area", {0, 0});
    Region* region = area->AddComponent<Region>([](Region& r) { r.radius = 1; });
    // At 0.5 from the centre the enemy is inside the region's radius of 1; the physics steps below
    // report it.
    Mover("enemy", {0.5f, 0});
    Platform::Entity* arena = At("arena", {0, 0});
    Wall* wall = arena->AddComponent<Wall>();
    Expose("region", *region);
    Expose("wall", *wall);
    Eval(R"(
        globalThis.heard = [];
        region.OnEnterRegion = (c) => heard.push('enter ' + c.entity.name);
        wall.OnSizeChange = () => heard.push('size ' + wall.rect.width);
    )");
    Step(5);
    // The width 8 comes from the second argument. The listener reads it from the rect, so the new
    // size has to be stored before the event is raised.
    Eval("wall.SetSize(new native.Platform.Vector3(1, 2, 0), new native.Platform.Vector2(8, 6))");
    EXPECT_EQ(Eval("heard.join(', ')").asString(), "enter enemy, size 8");
    EXPECT_EQ(wall->rect.width, 8);
}

TEST_F(MoversFromScriptsTest, ABundleHearsADestroyedColliderLeave) {
    Platform::Entity* area = At("area", {0, 0});
    Region* region = area->AddComponent<Region>([](Region& r) { r.radius = 1; });
    Platform::Entity* enemy = Mover("enemy", {0.5f, 0});
    Expose("region", *region);
    Eval(R"(
        globalThis.heard = [];
        region.OnEnterRegion = (c) => { globalThis.entered = c; heard.push('enter'); };
        region.OnLeaveRegion = (c) => heard.push('leave');
    )");
    Step(5);
    // The script still holds the collider in a global. Its destruction must nevertheless count as
    // leaving: the listener hears it and the native list is emptied.
    world.DestroyImmediate(enemy);
    Step(5);
    EXPECT_EQ(Eval("heard.join(', ')").asString(), "enter, leave");
    EXPECT_TRUE(region->inRegions.empty());
}

TEST_F(MoversFromScriptsTest, ABundleAddsRingSlotsAndReadsAnchors) {
    Platform::Entity* orbit = At("orbit", {0, 0});
    RotateContent* ring = orbit->AddComponent<RotateContent>();
    Platform::Entity* head = At("head", {0, 2});
    // Only Head is filled in, so Get(0) finds the entity named head, and Get(1), which has no
    // item, reaches the script as null.
    AvatarPos* anchors = orbit->AddComponent<AvatarPos>([&](AvatarPos& a) {
        a.pos.AddItem(AvatarPos::ENUM_POS::Head, head);
        a.pos.OnAfterLoad();
    });
    Expose("ring", *ring);
    Expose("anchors", *anchors);
    EXPECT_EQ(Eval(R"(
        const slot = ring.Add();
        ring.Add();
        [slot.sub.name, slot.point.name, anchors.Get(0).entity.name,
         anchors.Get(1) === null].join(' ')
    )")
                  .asString(),
              "sub point head true");
    // Each Add puts one child under the orbit.
    EXPECT_EQ(orbit->transform().childCount(), 2u);
}

}  // namespace
}  // namespace GamePlay::Func
