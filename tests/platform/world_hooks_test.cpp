#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

// Frame hooks reach every component whose type (or a base) overrides them; activation survives
// hooks that destroy what it is about to walk; a component that starts running several times
// before its first tick starts once.
namespace Platform {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* gJournal = nullptr;

void Write(const std::string& line) {
    if (gJournal) {
        gJournal->push_back(line);
    }
}

class Updater : public Component {
  public:
    void OnUpdate(float) override { Write(entity().name() + ".update"); }
};

// Overrides nothing itself: its base's hook is its hook.
class InheritsUpdate : public Updater {};

// Overrides with a private hook.
class PrivateUpdater : public Component {
  private:
    void OnUpdate(float) override { Write(entity().name() + ".private"); }
    void OnLateUpdate(float) override { Write(entity().name() + ".late"); }
};

// Hides the hook's name behind an overload as well as overriding it.
class OverloadedUpdater : public Component {
  public:
    void OnUpdate(float) override { Write(entity().name() + ".overloaded"); }
    void OnUpdate(int) { Write("wrong"); }
};

class Starter : public Component {
  public:
    void OnStart() override { Write(entity().name() + ".start"); }
};

// When enabled, destroys `doomed` at once.
class Destroyer : public Component {
  public:
    Ref<Entity> doomed;
    void OnEnable() override {
        Write(entity().name() + ".enable");
        if (Entity* target = doomed.get()) {
            world().DestroyImmediate(target);
        }
    }
};

class Enabled : public Component {
  public:
    void OnEnable() override { Write(entity().name() + ".enable"); }
};

class WorldHooksTest : public ::testing::Test {
  protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    std::vector<std::string> journal;
    World world;
};

TEST_F(WorldHooksTest, AHookInheritedOrPrivateOrOverloadedStillRuns) {
    world.CreateEntity("plain")->AddComponent<Updater>();
    world.CreateEntity("inherits")->AddComponent<InheritsUpdate>();
    world.CreateEntity("private")->AddComponent<PrivateUpdater>();
    world.CreateEntity("overloaded")->AddComponent<OverloadedUpdater>();
    world.Tick(0.02f);
    EXPECT_THAT(journal, ElementsAre("plain.update", "inherits.update", "private.private",
                                     "overloaded.overloaded", "private.late"));
}

TEST_F(WorldHooksTest, AChildDestroyedByItsSiblingsActivationIsSkipped) {
    Entity* parent = world.CreateEntity("parent");
    parent->SetActive(false);
    Entity* first = world.CreateEntity("first", parent);
    Entity* second = world.CreateEntity("second", parent);
    Entity* third = world.CreateEntity("third", parent);
    first->AddComponent<Destroyer>()->doomed = Ref<Entity>(second);
    second->AddComponent<Enabled>();
    third->AddComponent<Enabled>();
    Ref<Entity> secondRef(second);
    parent->SetActive(true);
    EXPECT_FALSE(secondRef);
    EXPECT_THAT(journal, ElementsAre("first.enable", "third.enable"));
}

TEST_F(WorldHooksTest, AComponentSwitchedOnSeveralTimesBeforeItsFirstTickStartsOnce) {
    auto* starter = world.CreateEntity("s")->AddComponent<Starter>();
    for (int i = 0; i < 3; ++i) {
        starter->setEnabled(false);
        starter->setEnabled(true);
    }
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_THAT(journal, ElementsAre("s.start"));

    // Switched off before the tick, it waits for its next start.
    auto* late = world.CreateEntity("late")->AddComponent<Starter>();
    late->setEnabled(false);
    world.Tick(0.02f);
    late->setEnabled(true);
    world.Tick(0.02f);
    EXPECT_THAT(journal, ElementsAre("s.start", "late.start"));
}

}  // namespace
}  // namespace Platform
