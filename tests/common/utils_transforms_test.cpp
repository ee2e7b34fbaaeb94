/*
 * Checks the helpers that work on transforms and their entities: mirroring, walking and removing
 * children, searching by range, cloning under a parent and setting several properties at once.
 * Each test builds a small hierarchy in its own world, calls a helper and compares positions,
 * scales, names or counts. Two kinds of destruction matter here: Destroy takes effect with the
 * next Tick, DestroyImmediate at once, and the walking and searching helpers have to cope with
 * both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utils/transforms.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/vec_expect.h"

namespace Common::Utils {
namespace {

using Platform::Component;
using Platform::Entity;
using Platform::Transform;
using TestSupport::ExpectNear;

// An empty component, there because the range searches take lists of components and hand back
// their transforms.
class Marker : public Component {};

class UtilsTransformsTest : public ::testing::Test {
  protected:
    // The position is a world position, set after the entity has been created under its parent.
    Entity* NewAt(const std::string& name, const glm::vec3& position, Entity* parent = nullptr) {
        Entity* e = world.CreateEntity(name, parent);
        e->transform().setPosition(position);
        return e;
    }
    // Keeps the order of the list, so comparisons of names also check the order in which a helper
    // returned its results.
    static std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
        std::vector<std::string> names;
        for (Transform* t : transforms) {
            names.push_back(t->entity().name());
        }
        return names;
    }

    Platform::World world;
};

// A positive x scale faces left. The entity stands at x 1, so a point at x 5 lies to its right and
// turns 2 into -2, while a point at x -5 turns -2 into 2. A point at the same x gives no
// direction, and the scale keeps its sign.
TEST_F(UtilsTransformsTest, FacingToPosMirrorsTowardsThePointAlongX) {
    struct Case {
        const char* name;
        float scaleX;
        glm::vec3 pos;
        float facedX;
    };
    const std::vector<Case> cases = {
        {"point to the right", 2, {5, 1, 0}, -2},
        {"point to the right, already mirrored", -2, {5, 1, 0}, -2},
        {"point to the left", -2, {-5, 1, 0}, 2},
        {"point straight above", -2, {1, 9, 0}, -2},
        {"point straight above, not mirrored", 2, {1, 9, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewAt("facing", {1, 0, 0})->transform();
        // The y scale of 3 and z scale of 1 must come through unchanged.
        t.setLocalScale({c.scaleX, 3, 1});
        FacingToPos(t, c.pos);
        EXPECT_EQ(t.localScale(), glm::vec3(c.facedX, 3, 1));
    }
}

TEST_F(UtilsTransformsTest, TraversalAllChildVisitsEachChildOnceWhileItsDestructionIsPending) {
    Entity* ground = world.CreateEntity("ground");
    for (const char* name : {"a", "b", "c"}) {
        world.CreateEntity(name, ground);
    }
    std::vector<std::string> visited;
    TraversalAllChild(ground->transform(), [&](Transform& child) {
        visited.push_back(child.entity().name());
        // Destruction is only requested here, so the child stays in the hierarchy while the walk
        // goes on. A walk that waited for the child to disappear would visit it again.
        Platform::Destroy(&child.entity());
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));

    world.Tick(0.02f);
    EXPECT_EQ(ground->transform().childCount(), 0u);
}

TEST_F(UtilsTransformsTest, TraversalAllChildSkipsAChildDestroyedAtOnceBeforeItsTurn) {
    Entity* parent = world.CreateEntity("parent");
    Entity* a = world.CreateEntity("a", parent);
    Entity* b = world.CreateEntity("b", parent);
    world.CreateEntity("c", parent);
    Entity* moved = world.CreateEntity("d", parent);
    std::vector<std::string> visited;
    TraversalAllChild(parent->transform(), [&](Transform& child) {
        visited.push_back(child.entity().name());
        if (&child.entity() == a) {
            // b is gone before its turn, so the walk must notice that and not hand a dead
            // transform to the callback.
            world.DestroyImmediate(b);
            moved->transform().SetParent(nullptr);  // detached, still visited
        }
    });
    // d is visited although it has left the parent, so the walk goes by the children present at
    // its start and not by the current child list.
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(UtilsTransformsTest, GetInRangeTransformsListsTheComponentsInRangeLastFirst) {
    std::vector<Marker*> comps;
    for (const auto& [name, position] : std::vector<std::pair<std::string, glm::vec3>>{
             {"near", {1, 0, 0}}, {"far", {5, 0, 0}}, {"edge", {0, 2, 0}}, {"deep", {1, 1, -40}}}) {
        comps.push_back(NewAt(name, position)->AddComponent<Marker>());
    }
    std::vector<Transform*> found{&comps[1]->transform()};  // replaced, not appended to
    // The distance is measured in x and y: "deep" at (1, 1, -40) is about 1.41 away and counts
    // despite its z. "edge" lies at exactly 2 and is included; "far" at 5 is not.
    EXPECT_TRUE(GetInRangeTransforms(comps, {0, 0, 0}, 2, found));
    EXPECT_EQ(Names(found), (std::vector<std::string>{"deep", "edge", "near"}));

    Transform* first = nullptr;
    // Gives the first entry of that last-first order, not the nearest: "deep" comes before "near",
    // though "near" is at distance 1.
    EXPECT_TRUE(GetInRangeTransform(comps, {0, 0, 0}, 2, first));
    EXPECT_EQ(first, &comps[3]->transform());

    // Without a hit the outputs are cleared as well, so results of the earlier searches don't
    // linger in found or first.
    EXPECT_FALSE(GetInRangeTransforms(comps, {20, 20, 0}, 2, found));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(GetInRangeTransform(comps, {20, 20, 0}, 2, first));
    EXPECT_EQ(first, nullptr);
}

TEST_F(UtilsTransformsTest, GetInRangeTransformsPassesOverDestroyedComponents) {
    // The list holds Ref instead of raw pointers, so the search can tell that a component has been
    // destroyed.
    std::vector<Platform::Ref<Marker>> comps;
    for (const char* name : {"a", "b"}) {
        comps.emplace_back(NewAt(name, {0, 0, 0})->AddComponent<Marker>());
    }
    // Both components stand at the centre of the search; b would be found too if it still existed.
    world.DestroyImmediate(&comps[1]->entity());
    std::vector<Transform*> found;
    EXPECT_TRUE(GetInRangeTransforms(comps, {0, 0, 0}, 1, found));
    EXPECT_EQ(Names(found), (std::vector<std::string>{"a"}));
}

TEST_F(UtilsTransformsTest, AddChildPlacesACopyOfTheTemplateWithUnitScaleAndNoRotation) {
    Entity* parent = NewAt("parent", {10, 0, 0});
    Entity* tmpl = world.CreateEntity("bullet");
    // Scale, rotation and position of the template all differ from what the clones should get, so
    // a value copied over by mistake is noticed.
    tmpl->transform().setLocalScale({3, 3, 3});
    tmpl->transform().setLocalEulerAngles({0, 0, 45});
    tmpl->transform().setLocalPosition({7, 7, 7});

    // With true the position is relative to the parent: 10 + 1 gives x 11 in the world. With
    // false, as below, it is a world position and x stays 1 under the same parent.
    Entity* local = AddChild(parent, tmpl, {1, 2, 0}, true);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->name(), "bullet(Clone)");
    EXPECT_EQ(local->parent(), parent);
    ExpectNear(local->transform().position(), {11, 2, 0});
    EXPECT_EQ(local->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(local->transform().localEulerAngles(), glm::vec3(0));

    Entity* placed = AddChild(parent, tmpl, {1, 2, 0}, false);
    ExpectNear(placed->transform().position(), {1, 2, 0});

    Entity* root = AddChild(nullptr, tmpl, {4, 5, 6}, false);
    EXPECT_EQ(root->parent(), nullptr);
    ExpectNear(root->transform().position(), {4, 5, 6});

    // Without a template there is nothing to copy, and the result is null.
    EXPECT_EQ(AddChild(parent, nullptr, {0, 0, 0}, true), nullptr);
}

TEST_F(UtilsTransformsTest, SetTransformPropertyReparentsThenSetsWhatIsGiven) {
    Entity* parent = NewAt("parent", {10, 0, 0});
    Transform& target = NewAt("target", {1, 1, 1})->transform();
    target.setLocalScale({2, 2, 2});

    // The fields are target, parent, local position, world position, angles and scale. An empty
    // optional leaves its property alone, so the scale stays 2 here.
    SetTransformProperty({&target, &parent->transform(), std::nullopt, glm::vec3(0, 5, 0),
                          glm::vec3(0, 0, 30), std::nullopt});
    EXPECT_EQ(target.parent(), &parent->transform());
    ExpectNear(target.position(), {0, 5, 0});
    ExpectNear(target.localEulerAngles(), {0, 0, 30});
    EXPECT_EQ(target.localScale(), glm::vec3(2));

    // The local position wins over the world position; no parent detaches keeping the world.
    SetTransformProperty({&target, &parent->transform(), glm::vec3(1, 0, 0), glm::vec3(0, 5, 0),
                          std::nullopt, glm::vec3(1)});
    // The local position is applied after the reparenting, relative to the parent at x 10: 10 + 1
    // is 11.
    ExpectNear(target.position(), {11, 0, 0});
    EXPECT_EQ(target.localScale(), glm::vec3(1));
    SetTransformProperty(
        {&target, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(target.parent(), nullptr);
    ExpectNear(target.position(), {11, 0, 0});

    Platform::LogCapture log;
    // An empty set of properties has a null target; the call logs that and returns.
    SetTransformProperty({});
    EXPECT_TRUE(log.Contains("SetTransformProperty: no target"));
}

TEST_F(UtilsTransformsTest, ChildCountsAndRemovalConcernDirectChildren) {
    Entity* parent = world.CreateEntity("parent");
    Entity* shown = world.CreateEntity("shown", parent);
    world.CreateEntity("hidden", parent)->SetActive(false);
    world.CreateEntity("grandchild", shown);
    // Two direct children exist and one is switched off, which leaves 1. The active grandchild is
    // not counted.
    EXPECT_EQ(GetActiveChildCount(parent->transform()), 1);
    parent->SetActive(false);
    // The child "shown" was not switched off itself, but an inactive parent makes it inactive in
    // the hierarchy, and that is what counts.
    EXPECT_EQ(GetActiveChildCount(parent->transform()), 0);

    RemoveAllChild(parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 2u);  // until the end of the frame
    world.Tick(0.02f);
    EXPECT_EQ(parent->transform().childCount(), 0u);
}

}  // namespace
}  // namespace Common::Utils
