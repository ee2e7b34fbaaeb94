/*
 * Checks small scene components by building entities in a real World, ticking it and reading back
 * transforms, renderers and labels. Several tests add a component to an inactive entity, configure
 * it and only then activate it, so that its first enable already sees the settings. Random results
 * are made exact by queueing numbers in the Random singleton beforehand. The last two tests call
 * axis actions that were copied out of a component after that component has been destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/func/camera_follow_2d.h"
#include "common/func/dont_destroy_on_load.h"
#include "common/func/interval_excute.h"
#include "common/func/line_box_2d.h"
#include "common/func/random_rot.h"
#include "common/func/random_show_child.h"
#include "common/func/show_fps.h"
#include "common/func/update_body_angle.h"
#include "common/sprite/sprite_loop_order.h"
#include "common/sprite/sprite_random.h"
#include "common/trans/set_position.h"
#include "common/trans/set_scale.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/label.h"

namespace {

class SceneUtilityTest : public ::testing::Test {
  protected:
    // The Random singleton outlives the fixture, so numbers a test queued but did not draw would
    // be handed to the next test.
    void TearDown() override { Platform::Random::Instance().ClearScript(); }
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            world.Tick(dt);
        }
    }
    Platform::Entity* Make(const std::string& name, glm::vec3 at = glm::vec3(0)) {
        Platform::Entity* e = world.CreateEntity(name);
        e->transform().setPosition(at);
        return e;
    }
    Platform::World world;
};

// The clamp rectangle starts at -5 and is 10 wide, so the camera can get no further than x 5
// although the hero stands at 100. The hero's y of 3 lies inside the rectangle and is approached
// by smoothing.
TEST_F(SceneUtilityTest, CameraFollowStopsAtTheClampEdgeAndKeepsItsDepth) {
    Platform::Entity* hero = Make("hero", {100, 3, 0});
    auto* follow = Make("camera", {0, 0, -10})->AddComponent<Common::Func::CameraFollow2D>();
    follow->target = hero;
    follow->speed = 0.05f;
    follow->clampRect = Platform::Rect{-5, -5, 10, 10};
    Frames(120);
    EXPECT_NEAR(follow->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(follow->transform().position().y, 3.0f, 1e-3f);
    EXPECT_EQ(follow->transform().position().z, -10.0f);
    EXPECT_EQ(follow->z, -10.0f);
    EXPECT_EQ(follow->targetPos, glm::vec2(100, 3));
}

// The rectangle is too wide to clamp here, so smoothing alone shapes the path. One frame must end
// between 0 and 4; much later the camera rests at hero plus offset, (4, 0) + (0, 1) = (4, 1).
TEST_F(SceneUtilityTest, CameraFollowSmoothsRatherThanJumps) {
    Platform::Entity* hero = Make("hero", {4, 0, 0});
    auto* follow = Make("camera")->AddComponent<Common::Func::CameraFollow2D>();
    follow->target = hero;
    follow->speed = 0.5f;
    follow->offset = {0, 1};
    follow->clampRect = Platform::Rect{-50, -50, 100, 100};
    Frames(1);
    float first = follow->transform().position().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 4.0f);
    Frames(600);
    EXPECT_NEAR(follow->transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(follow->transform().position().y, 1.0f, 1e-3f);
}

class LineBoxTest : public SceneUtilityTest {
  protected:
    void SetUp() override {
        content = Make("content");
        // The content starts inactive, so the active state expected later has to come from the
        // component.
        content->SetActive(false);
        head = Make("head");
        tail = Make("tail");
        line = Make("line")->AddComponent<Common::Func::LineBox2D>();
        line->content = content;
        line->head = head;
        line->tail = tail;
        line->thickness = 2;
    }
    Platform::Entity* content = nullptr;
    Platform::Entity* head = nullptr;
    Platform::Entity* tail = nullptr;
    Common::Func::LineBox2D* line = nullptr;
};

// From (1, 1) to (4, 5) the difference is (3, 4) with length 5. That gives the midpoint (2.5, 3),
// the up direction (3/5, 4/5) and a y scale of 5, while the x scale is the thickness. Disabling
// the component hides the content again.
TEST_F(LineBoxTest, StretchesTheContentFromHeadToTailAndActivatesIt) {
    head->transform().setPosition({1, 1, 0});
    tail->transform().setPosition({4, 5, 0});
    Frames(1);
    const Platform::Transform& box = content->transform();
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(box.position(), glm::vec3(2.5f, 3, 0));
    EXPECT_NEAR(box.up().x, 0.6f, 1e-5f);
    EXPECT_NEAR(box.up().y, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(box.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(box.localScale().y, 5.0f);
    EXPECT_FLOAT_EQ(box.localScale().z, 1.0f);
    line->setEnabled(false);
    EXPECT_FALSE(content->activeSelf());
}

// Equal end points leave no direction to normalise, and dividing by the zero length would give
// NaN. The content must instead point straight up with a y scale of 0.
TEST_F(LineBoxTest, HeadAndTailOnOnePointGiveLengthZeroAndNoNaN) {
    head->transform().setPosition({2, 2, 0});
    tail->transform().setPosition({2, 2, 0});
    Frames(1);
    const Platform::Transform& box = content->transform();
    EXPECT_EQ(box.localScale(), glm::vec3(2, 0, 1));
    EXPECT_EQ(box.position(), glm::vec3(2, 2, 0));
    glm::vec3 up = box.up();
    EXPECT_FALSE(std::isnan(up.x) || std::isnan(up.y) || std::isnan(up.z));
    EXPECT_EQ(up, glm::vec3(0, 1, 0));
}

// The field frames is both the number of ticks and the divisor that sets their length, so a case
// spans one second of real time.
struct FpsCase {
    int frames;
    std::string text;
    Platform::Color color;
};

TEST_F(SceneUtilityTest, ShowFpsShowsTwoDecimalsInTheColourOfItsBand) {
    // The frame counts are powers of two, so steps such as 1/16 are exact in a float and add up to
    // exactly one second on the last tick. A rounded step could fall just short of it.
    const FpsCase cases[] = {
        {16, "FPS:16.00", {1, 1, 0, 1}},
        {32, "FPS:32.00", {1, 1, 1, 1}},
        {8, "FPS:8.00", {1, 0, 0, 1}},
    };
    for (const FpsCase& c : cases) {
        Platform::Entity* e = Make("fps" + std::to_string(c.frames));
        auto* label = e->AddComponent<Platform::UI::Label>();
        auto* fps = e->AddComponent<Common::Func::ShowFps>();
        world.time().setTimeScale(0.5f);  // real time counts, not game time
        Frames(c.frames - 1, 1.0f / static_cast<float>(c.frames));
        EXPECT_EQ(label->text, "") << "shown once a second";
        Frames(1, 1.0f / static_cast<float>(c.frames));
        EXPECT_EQ(label->text, c.text) << c.frames;
        EXPECT_EQ(label->color, c.color) << c.frames;
        EXPECT_EQ(fps->frameCount, 0);
        world.DestroyImmediate(e);
    }
}

// The counter belongs to the key and advances once per enable. The activation gives 1, the 998
// toggles of the loop lead to 999, and the next enable wraps to 0.
TEST_F(SceneUtilityTest, SpriteLoopOrderCountsOneToNineHundredNinetyNineThenZero) {
    Platform::Entity* e = Make("sprite");
    // The entity stays inactive until the key is set, because activation already takes a number
    // from that key's counter.
    e->SetActive(false);
    auto* renderer = e->AddComponent<Platform::SpriteRenderer>();
    auto* loop = e->AddComponent<Quorvel::Sprite::SpriteLoopOrder>();
    loop->key = "loop-order-test";
    e->SetActive(true);
    EXPECT_EQ(renderer->sortingOrder, 1);
    for (int enabled = 2; enabled <= 999; ++enabled) {
        loop->setEnabled(false);
        loop->setEnabled(true);
    }
    EXPECT_EQ(renderer->sortingOrder, 999);
    loop->setEnabled(false);
    loop->setEnabled(true);
    EXPECT_EQ(renderer->sortingOrder, 0);

    Platform::Entity* other = Make("other");
    other->SetActive(false);
    auto* otherRenderer = other->AddComponent<Platform::SpriteRenderer>();
    other->AddComponent<Quorvel::Sprite::SpriteLoopOrder>()->key = "loop-order-test";
    other->SetActive(true);
    EXPECT_EQ(otherRenderer->sortingOrder, 1) << "the key's counter is shared";
}

// An interval of 1 second is four fixed steps of 0.25, so the calls fall on steps 1, 1 + 4 = 5 and
// 5 + 4 = 9.
TEST_F(SceneUtilityTest, IntervalExcuteCallsAtTheFirstStepThenEveryInterval) {
    world.time().setFixedDeltaTime(0.25f);
    auto* every = Make("interval")->AddComponent<Common::Func::IntervalExcute>();
    every->interval = 1;
    std::vector<int> calledAt;
    int step = 0;
    every->excuteFunc = [&] { calledAt.push_back(step); };
    for (step = 1; step <= 9; ++step) {
        world.Tick(0.25f);
    }
    EXPECT_EQ(calledAt, (std::vector<int>{1, 5, 9}));
    // The callback refers to local variables, while the world belongs to the fixture and outlives
    // them, so the component is removed first.
    world.DestroyImmediate(every);
}

// Without a delay the object lands on its target. A delay of 0.5 covers half of the remaining
// distance each frame: from 0 to 5, then from 5 to 7.5.
TEST_F(SceneUtilityTest, SetPositionTakesOrBlendsAndSetScaleCopies) {
    Platform::Entity* goal = Make("goal", {10, 0, 0});
    goal->transform().setLocalScale({2, 3, 4});
    auto* snap = Make("snap")->AddComponent<Common::Trans::SetPosition>();
    snap->target = goal;
    auto* blend = Make("blend")->AddComponent<Common::Trans::SetPosition>();
    blend->target = goal;
    blend->delay = 0.5f;
    auto* scale = Make("scale")->AddComponent<Common::Trans::SetScale>();
    scale->target = goal;
    Frames(2);
    EXPECT_EQ(snap->transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(blend->transform().position(), glm::vec3(7.5f, 0, 0));
    EXPECT_EQ(scale->transform().localScale(), glm::vec3(2, 3, 4));
}

TEST_F(SceneUtilityTest, RandomShowChildActivatesThePickedChildAndToleratesNone) {
    Platform::Entity* parent = Make("parent");
    // The parent is activated only after the number is queued, so the pick made on enabling takes
    // index 2. The children start inactive to make that pick visible.
    parent->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        world.CreateEntity("child" + std::to_string(i), parent)->SetActive(false);
    }
    parent->AddComponent<Common::Func::RandomShowChild>();
    Platform::Random::Instance().Script({2});
    parent->SetActive(true);
    EXPECT_FALSE(parent->transform().GetChild(0)->entity().activeSelf());
    EXPECT_FALSE(parent->transform().GetChild(1)->entity().activeSelf());
    EXPECT_TRUE(parent->transform().GetChild(2)->entity().activeSelf());
    EXPECT_NO_THROW(Make("empty")->AddComponent<Common::Func::RandomShowChild>());
}

TEST_F(SceneUtilityTest, RandomRotSetsOnlyTheSelectedAxisEachTimeItIsEnabled) {
    Platform::Entity* e = Make("rot");
    e->SetActive(false);
    e->transform().setLocalEulerAngles({10, 20, 30});
    auto* rot = e->AddComponent<Common::Func::RandomRot>();
    rot->asixFuncs.sub = Common::Func::ENUM_ASIX::Y;
    // Each enable draws one number: 123 goes to y first, then 45 to z. The axes not selected keep
    // their values, so the second check still finds 123 in y.
    Platform::Random::Instance().Script({123, 45});
    e->SetActive(true);
    EXPECT_EQ(e->transform().localEulerAngles(), glm::vec3(10, 123, 30));
    rot->setEnabled(false);
    rot->asixFuncs.sub = Common::Func::ENUM_ASIX::Z;
    rot->setEnabled(true);
    EXPECT_EQ(e->transform().localEulerAngles(), glm::vec3(10, 123, 45));
}

TEST_F(SceneUtilityTest, SpriteRandomGivesThePickedSpriteEachTimeItIsEnabled) {
    Platform::Sprite first("first", nullptr, Platform::Rect{});
    Platform::Sprite second("second", nullptr, Platform::Rect{});
    Platform::Entity* e = Make("random sprite");
    e->SetActive(false);
    auto* renderer = e->AddComponent<Platform::SpriteRenderer>();
    auto* random = e->AddComponent<Quorvel::Sprite::SpriteRandom>();
    random->spRender = renderer;
    random->randomList = {&first, &second};
    // The queued numbers serve as list indices: 1 picks second on activation and 0 picks first on
    // re-enabling.
    Platform::Random::Instance().Script({1, 0});
    e->SetActive(true);
    EXPECT_EQ(renderer->sprite.get(), &second);
    random->setEnabled(false);
    random->setEnabled(true);
    EXPECT_EQ(renderer->sprite.get(), &first);
}

// Adding the component leaves the entity in the active scene; the move happens in the first tick.
TEST_F(SceneUtilityTest, DontDestroyOnLoadMovesItsObjectToThePersistentSceneWhenItStarts) {
    Platform::Entity* keep = Make("keep");
    keep->AddComponent<Common::Func::DontDestroyOnLoad>();
    EXPECT_EQ(&keep->scene(), &world.activeScene());
    Frames(1);
    EXPECT_EQ(&keep->scene(), &world.persistentScene());
}

// The angle is counted counter-clockwise from straight up, so a velocity to the left is 90 degrees
// and the offset of 10 makes it 100. Only z is selected, so x and y keep 5 and 6.
TEST_F(SceneUtilityTest, UpdateBodyAngleFacesTheVelocityOnTheSelectedAxis) {
    Platform::Entity* e = Make("mover");
    e->transform().setLocalEulerAngles({5, 6, 7});
    auto* body = e->AddComponent<Platform::Rigidbody2D>();
    body->setBodyType(Platform::RigidbodyType2D::Kinematic);
    auto* face = e->AddComponent<Common::Func::UpdateBodyAngle>();
    face->asixFuncs.sub = Common::Func::ENUM_ASIX::Z;
    face->offset = 10;
    body->setVelocity({-1, 0});
    world.Tick(world.time().fixedDeltaTime());
    EXPECT_NEAR(e->transform().localEulerAngles().z, 100.0f, 1e-3f);
    EXPECT_EQ(e->transform().localEulerAngles().x, 5.0f);
    EXPECT_EQ(e->transform().localEulerAngles().y, 6.0f);
}

// A script keeps an axis action (reading asixFuncs.funcs gives a copy) and calls it after the
// component is gone: it draws no number and touches nothing.
TEST_F(SceneUtilityTest, AKeptRandomRotActionDoesNothingOnceTheComponentIsDestroyed) {
    Platform::Entity* e = Make("rot");
    auto* rot = e->AddComponent<Common::Func::RandomRot>();
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX>::Action kept =
        rot->asixFuncs.funcs.Get(Common::Func::ENUM_ASIX::Z);
    ASSERT_TRUE(kept);
    world.DestroyImmediate(e);
    // Queued after the destruction, so a draw made while the component was alive cannot use it up.
    // If kept() drew a number, the Range call below would not return 123.
    Platform::Random::Instance().Script({123});
    kept();
    EXPECT_EQ(Platform::Random::Instance().Range(0.0f, 360.0f), 123.0f)
        << "the kept action drew no number";
}

// The same copy is called before and after the destruction. The first call proves that the action
// has an effect, so the second is a real test of the destroyed case.
TEST_F(SceneUtilityTest, AKeptUpdateBodyAngleActionDoesNothingOnceTheComponentIsDestroyed) {
    Platform::Entity* e = Make("mover");
    auto* body = e->AddComponent<Platform::Rigidbody2D>();
    body->setBodyType(Platform::RigidbodyType2D::Kinematic);
    auto* face = e->AddComponent<Common::Func::UpdateBodyAngle>();
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX>::Action kept =
        face->asixFuncs.funcs.Get(Common::Func::ENUM_ASIX::Z);
    ASSERT_TRUE(kept);
    body->setVelocity({-1, 0});
    kept();
    EXPECT_NEAR(face->angle.z, 90.0f, 1e-3f) << "the copy acts while the component lives";
    world.DestroyImmediate(e);
    EXPECT_NO_THROW(kept());
}

}  // namespace
