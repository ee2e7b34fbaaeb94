/*
 * Drives a World through whole frames and checks which hooks run, in what order, and what happens
 * when one fails, destroys itself or ticks again. Recorder components and a recording system
 * append strings to one journal, which the fixture owns and publishes through a global pointer
 * between SetUp and TearDown. Most order checks compare the whole journal, so an extra or missing
 * hook fails them as surely as a swapped one. The transform test at the end uses a world of its
 * own and no journal.
 */
#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace Platform {
namespace {

// Set only between SetUp and TearDown of a WorldTest. The world constructs the components itself,
// so they reach the running test's journal through this pointer.
std::vector<std::string>* gJournal = nullptr;

// Records every hook it receives, prefixed with its tag.
class Recorder : public Component {
  public:
    std::string tag = "?";
    bool throwOnUpdate = false;
    bool tickOnUpdate = false;

    // The null check drops hooks that fire after TearDown, for example while the fixture's world
    // is being destroyed.
    void Note(const std::string& what) {
        if (gJournal) {
            gJournal->push_back(tag + "." + what);
        }
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate(float) override {
        Note("update");
        if (throwOnUpdate) {
            throw std::runtime_error("boom");
        }
        // The outer Tick is still running its update phase here, so this call is a nested one.
        if (tickOnUpdate) {
            World::Current()->Tick(0.01f);
        }
    }
    void OnFixedUpdate(float) override { Note("fixed"); }
    void OnLateUpdate(float) override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// A system that records the phases it is called in.
class PhaseRecorder : public FrameSystem {
  public:
    // These hooks use the pointer unchecked, so a world holding this system may tick only between
    // SetUp and TearDown.
    void FixedStep(float) override { gJournal->push_back("sys.fixed"); }
    void Input() override { gJournal->push_back("sys.input"); }
    void Update() override { gJournal->push_back("sys.update"); }
    void LateUpdate() override { gJournal->push_back("sys.late"); }
    void EndOfFrame() override { gJournal->push_back("sys.end"); }
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    // The tag is set in the configure callback because that runs before OnCreate. Set after
    // AddComponent returned, it would come too late and the journal would open with "?.create".
    Recorder* Add(Entity* e, const std::string& tag) {
        return e->AddComponent<Recorder>([&](Recorder& r) { r.tag = tag; });
    }
    // Declared before the world, so it is destroyed after it.
    std::vector<std::string> journal;
    World world;
};

TEST_F(WorldTest, FrameOrderFollowsThePhases) {
    // Asking for the system is enough to make it part of the frame; nothing else registers it.
    world.GetSystem<PhaseRecorder>();
    world.time().setFixedDeltaTime(0.02f);
    Entity* e = world.CreateEntity("a");
    Add(e, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
    journal.clear();

    world.Tick(0.045f);  // two whole fixed steps
    // Start comes before the first fixed step, and within each phase the component runs before the
    // system. The 0.045 s hold two steps of 0.02 s, and the remaining 0.005 s give no third.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.fixed", "sys.fixed", "a.fixed",
                                                 "sys.fixed", "sys.input", "a.update", "sys.update",
                                                 "a.late", "sys.late", "sys.end"}));
}

TEST_F(WorldTest, ConfigureRunsBeforeCreateAndInactiveEntitiesWaitForActivation) {
    Entity* e = world.CreateEntity("inactive");
    e->SetActive(false);
    Recorder* r = e->AddComponent<Recorder>([&](Recorder& c) {
        c.tag = "configured";
        journal.push_back("configure");
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"configure"}));
    EXPECT_FALSE(r->created());
    e->SetActive(true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"configure", "configured.create", "configured.enable"}));
}

TEST_F(WorldTest, ActivationEnablesInAttachmentOrderThenChildren) {
    Entity* parent = world.CreateEntity("p");
    Entity* child = world.CreateEntity("c", parent);
    // Deactivated before anything is attached, so all three components are held back and a single
    // SetActive(true) releases them.
    parent->SetActive(false);
    Add(parent, "p1");
    Add(parent, "p2");
    Add(child, "c1");
    parent->SetActive(true);
    // Create and enable run as a pair for each component, not as one pass of creates followed by
    // one of enables.
    EXPECT_EQ(journal, (std::vector<std::string>{"p1.create", "p1.enable", "p2.create", "p2.enable",
                                                 "c1.create", "c1.enable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p1.disable", "p2.disable", "c1.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the effective state follows the parent. The child's own flag stays set, which is why
    // reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadMissing) {
    Entity* e = world.CreateEntity("doomed");
    Recorder* r = Add(e, "d");
    Ref<Entity> entityRef(e);
    Ref<Recorder> componentRef(r);
    // This tick gets OnStart out of the way, so after the clear the journal holds only the frame
    // in which the entity dies.
    world.Tick(0.001f);
    journal.clear();

    Destroy(e);
    EXPECT_TRUE(entityRef);  // still alive until the end of the frame
    world.Tick(0.001f);
    // The doomed component still gets its update and late update, then disable before destroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"d.update", "d.late", "d.disable", "d.destroy"}));
    EXPECT_FALSE(entityRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(entityRef.get(), nullptr);
    EXPECT_EQ(world.Find("doomed"), nullptr);
}

TEST_F(WorldTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Recorder* bad = Add(world.CreateEntity("bad"), "bad");
    bad->throwOnUpdate = true;
    Add(world.CreateEntity("good"), "good");
    world.Tick(0.01f);
    EXPECT_TRUE(log.Contains("OnUpdate"));
    EXPECT_TRUE(log.Contains("'bad'"));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.update"), journal.end());
    // The exception costs only the hook that threw: the same component still gets its late update
    // in that frame.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "bad.late"), journal.end());
}

TEST_F(WorldTest, TimeScaleZeroStopsFixedStepsAndGameTime) {
    Add(world.CreateEntity("a"), "a");
    world.time().setTimeScale(0);
    world.Tick(0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.fixed"), 0);
    EXPECT_DOUBLE_EQ(world.time().time(), 0);
    EXPECT_NEAR(world.time().unscaledTime(), 0.5, 1e-6);
    world.time().setTimeScale(0.5f);
    world.Tick(0.08f);  // 0.04 s of game time: two fixed steps
    // The journal was not cleared, so the count covers both ticks. Two steps in total also show
    // that the 0.5 s spent at scale zero were not saved up and caught up later.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.fixed"), 2);
}

TEST_F(WorldTest, ALongFrameRunsAtMostTheMaximumFrameTimeOfFixedSteps) {
    Add(world.CreateEntity("a"), "a");
    world.time().setFixedDeltaTime(0.02f);
    world.Tick(1e6f);  // 1/3 s of fixed steps: 16 whole steps, the rest dropped
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.fixed"), 16);
    EXPECT_NEAR(world.time().time(), 1e6, 1);  // game time itself is not cut

    journal.clear();
    world.time().setMaximumDeltaTime(0.1f);
    // The scaled frame is about 0.02 * 1e30 = 2e28 s, still finite in a float, so only the 0.1 s
    // maximum bounds the number of steps.
    world.time().setTimeScale(1e30f);  // a huge but finite scale still ends the frame
    world.Tick(0.02f);
    // 0.1 s / 0.02 s gives five steps; the range of five to six leaves room for one more.
    EXPECT_LE(std::count(journal.begin(), journal.end(), "a.fixed"), 6);
    EXPECT_GE(std::count(journal.begin(), journal.end(), "a.fixed"), 5);
}

TEST_F(WorldTest, ATimeScaleThatIsNotAFiniteNumberOfZeroOrMoreIsRefused) {
    world.time().setTimeScale(2);
    for (float bad :
         {-1.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(world.time().setTimeScale(bad), std::invalid_argument) << bad;
        // A refused value leaves the previous scale in force.
        EXPECT_EQ(world.time().timeScale(), 2);
    }
    // Unlike the time scale, the maximum frame time must be above zero, so 0 is refused here and
    // accepted below.
    for (float bad : {0.0f, -0.5f, std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(world.time().setMaximumDeltaTime(bad), std::invalid_argument) << bad;
    }
    world.time().setTimeScale(0);
    EXPECT_EQ(world.time().timeScale(), 0);
}

TEST_F(WorldTest, ATickInsideATickIsRefusedAndTheOuterFrameGoesOn) {
    LogCapture log;
    Recorder* nested = Add(world.CreateEntity("nested"), "nested");
    nested->tickOnUpdate = true;
    world.Tick(0.01f);
    EXPECT_TRUE(log.Contains("a tick inside a tick is refused"));
    EXPECT_EQ(world.time().frameCount(), 1);
    // OnUpdate notes itself before it calls Tick, so a nested frame that really ran would add a
    // second entry.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "nested.update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "nested.late"), 1);
    EXPECT_EQ(world.phase(), FramePhase::BetweenTicks);
    // With the flag off, an ordinary tick must be accepted again: the refusal may not leave the
    // world stuck in a phase.
    nested->tickOnUpdate = false;
    world.Tick(0.01f);
    EXPECT_EQ(world.time().frameCount(), 2);
}

TEST_F(WorldTest, InstantiateCopiesSettingsAndNamesTheClone) {
    Entity* original = world.CreateEntityIn(world.templateStore(), "Bullet");
    Add(original, "tpl");
    world.CreateEntity("Trail", original);
    EXPECT_TRUE(journal.empty());  // templates never run
    Entity* copy = world.Instantiate(*original, nullptr, glm::vec3(1, 2, 0));
    EXPECT_EQ(copy->name(), "Bullet(Clone)");
    ASSERT_EQ(copy->transform().childCount(), 1u);
    EXPECT_EQ(copy->transform().GetChild(0)->entity().name(), "Trail");
    EXPECT_EQ(copy->GetComponent<Recorder>()->tag, "tpl");
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 0));
    // The tag is already copied when the clone's OnCreate runs, otherwise this would read
    // "?.create". The child has no Recorder and adds nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"tpl.create", "tpl.enable"}));
}

TEST_F(WorldTest, SurvivingObjectsStayWhenTheirSceneUnloads) {
    Scene& level = world.CreateScene("Level");
    world.SetActiveScene(level);
    // Both entities are created after Level became the active scene, so DontDestroyOnLoad is the
    // only difference between them.
    Entity* keeper = world.CreateEntity("Keeper");
    Entity* temp = world.CreateEntity("Temp");
    world.DontDestroyOnLoad(keeper);
    Ref<Entity> keeperRef(keeper), tempRef(temp);
    world.UnloadScene(level);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeper->survivesSceneLoad());
    EXPECT_FALSE(tempRef);
}

// Destroys itself at once from its update, then fails.
class SelfDestroyer : public Component {
  public:
    // DestroyImmediate does not wait for the end of the frame, so the component is already
    // destroyed when the exception leaves its hook. Nothing after that call may touch a member.
    void OnUpdate(float) override {
        world().DestroyImmediate(&entity());
        throw std::runtime_error("after self-destruction");
    }
};

TEST_F(WorldTest, AHookThatDestroysItsOwnObjectAndFailsIsReportedSafely) {
    LogCapture log;
    world.CreateEntity("gone")->AddComponent<SelfDestroyer>();
    world.Tick(0.001f);
    // The message speaks of "a destroyed component" and gives no object name, unlike the report
    // for an entity that still exists.
    EXPECT_TRUE(log.Contains("OnUpdate of a destroyed component: after self-destruction"));
    EXPECT_EQ(world.Find("gone"), nullptr);
}

TEST(TransformTest, WorldPositionFollowsParentAndKeepWorldOnReparent) {
    World world;
    Entity* parent = world.CreateEntity("p");
    Entity* child = world.CreateEntity("c");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    child->transform().setPosition({10, 5, 0});
    // Passing true keeps the world position, so the local one is recomputed. The child lies (0, 5,
    // 0) from the parent in world space, and undoing the 90 degree turn about z makes that (5, 0,
    // 0).
    child->transform().SetParent(&parent->transform(), true);
    glm::vec3 world_pos = child->transform().position();
    EXPECT_NEAR(world_pos.x, 10, 1e-4);
    EXPECT_NEAR(world_pos.y, 5, 1e-4);
    glm::vec3 local = child->transform().localPosition();
    EXPECT_NEAR(local.x, 5, 1e-4);  // parent's local x axis points along world +y
    EXPECT_NEAR(local.y, 0, 1e-4);
    EXPECT_EQ(parent->transform().Find("c"), &child->transform());

    // The angles go through a quaternion and back, so they are compared with a tolerance instead
    // of exactly.
    child->transform().setLocalEulerAngles({10, 20, 30});
    glm::quat q = child->transform().localRotation();
    child->transform().setLocalRotation(q);
    glm::vec3 e = child->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

}  // namespace
}  // namespace Platform
