#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "support/physics_scene.h"

// Contact hooks reach the components whose types override them, whatever else the entity
// holds, across components switched off and on, colliders switched off and on, and colliders
// destroyed from inside a Stay hook.
namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using Testing::Write;

// Hears only Stay.
class StayOnly : public Component {
  public:
    void OnTriggerStay(Collider2D& other) override {
        Write(entity().name() + ":stay(" + other.entity().name() + ")");
    }
};

// Hears only Exit.
class ExitOnly : public Component {
  public:
    void OnTriggerExit(Collider2D& other) override {
        Write(entity().name() + ":exit(" + other.entity().name() + ")");
    }
};

// Hears every trigger hook; on its first Stay with `doomOnStayWith`, destroys `doomed` at once.
class Listener : public Component {
  public:
    Entity* doomOnStayWith = nullptr;
    Ref<Entity> doomed;
    void OnTriggerEnter(Collider2D& other) override { Note("enter", other); }
    void OnTriggerStay(Collider2D& other) override {
        Note("stay", other);
        if (&other.entity() == doomOnStayWith && doomed) {
            world().DestroyImmediate(std::exchange(doomed, nullptr).get());
        }
    }
    void OnTriggerExit(Collider2D& other) override { Note("exit", other); }

  private:
    void Note(const char* hook, Collider2D& other) {
        Write(entity().name() + ":" + hook + "(" + other.entity().name() + ")");
    }
};

// Derives from a listener without overriding anything itself: it still hears what its base hears.
class DerivedListener : public Listener {};

class ContactListenersTest : public Testing::PhysicsScene {
  protected:
    // A trigger zone at the origin and a dynamic mover inside it.
    void SetUp() override {
        PhysicsScene::SetUp();
        zone = At("zone", {0, 0});
        Circle(zone, 1, true);
        mover = At("mover", {0.5f, 0});
        Body(mover);
        Circle(mover, 0.25f);
    }
    // The journal's lines of one entity.
    std::vector<std::string> Of(const std::string& name) const {
        std::vector<std::string> lines;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(lines),
                     [&](const std::string& line) { return line.starts_with(name + ":"); });
        return lines;
    }
    Entity* zone = nullptr;
    Entity* mover = nullptr;
};

TEST_F(ContactListenersTest, EachHookReachesTheComponentsThatOverrideIt) {
    zone->AddComponent<StayOnly>();
    zone->AddComponent<ExitOnly>();
    mover->AddComponent<DerivedListener>();
    Step(3);
    mover->SetActive(false);
    // Which side of a pair hears first is not specified; each side's own order is.
    EXPECT_THAT(Of("zone"),
                ElementsAre("zone:stay(mover)", "zone:stay(mover)", "zone:exit(mover)"));
    EXPECT_THAT(Of("mover"), ElementsAre("mover:enter(zone)", "mover:stay(zone)",
                                         "mover:stay(zone)", "mover:exit(zone)"));
}

TEST_F(ContactListenersTest, AComponentSwitchedOffMidContactStillHearsStayAndExit) {
    auto* listener = zone->AddComponent<Listener>();
    Step(2);
    listener->setEnabled(false);
    Step();
    listener->setEnabled(true);
    Step();
    mover->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("zone:enter(mover)", "zone:stay(mover)", "zone:stay(mover)",
                                     "zone:stay(mover)", "zone:exit(mover)"));
}

TEST_F(ContactListenersTest, AColliderSwitchedOffAndOnStartsAFreshContact) {
    zone->AddComponent<Listener>();
    Step(2);
    auto* collider = mover->GetComponent<CircleCollider2D>();
    collider->setEnabled(false);
    Step();
    collider->setEnabled(true);
    Step(2);
    EXPECT_THAT(journal, ElementsAre("zone:enter(mover)", "zone:stay(mover)", "zone:exit(mover)",
                                     "zone:enter(mover)", "zone:stay(mover)"));
}

TEST_F(ContactListenersTest, AComponentAddedMidContactHearsTheNextContactOnly) {
    Step(2);
    zone->AddComponent<Listener>();
    Step();
    mover->SetActive(false);
    Step();
    mover->SetActive(true);
    Step(2);
    EXPECT_THAT(journal, ElementsAre("zone:enter(mover)", "zone:stay(mover)"));
}

TEST_F(ContactListenersTest, AColliderDestroyedInsideAStayHookEndsItsContactsAtOnce) {
    Entity* second = At("second", {-0.5f, 0});
    Body(second);
    Circle(second, 0.25f);
    auto* listener = zone->AddComponent<Listener>();
    listener->doomOnStayWith = mover;
    listener->doomed = Ref<Entity>(second);
    second->AddComponent<Listener>();
    Step(3);
    // The zone's first Stay with the mover destroys `second`: its exit goes out at once to
    // both sides, nothing reaches it after, and the mover's contact goes on.
    auto first = std::find(journal.begin(), journal.end(), "zone:stay(mover)");
    ASSERT_LE(first + 3, journal.end());
    EXPECT_THAT(std::vector<std::string>(first + 1, first + 3),
                UnorderedElementsAre("zone:exit(second)", "second:exit(zone)"));
    for (auto it = first + 3; it != journal.end(); ++it) {
        EXPECT_EQ(it->find("second"), std::string::npos) << *it;
    }
    EXPECT_EQ(Count("zone:stay(mover)"), 2);
}

}  // namespace
}  // namespace Platform
