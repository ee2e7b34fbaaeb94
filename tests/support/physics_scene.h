#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace Platform::Testing {

// The journal that test components write their contact hooks to while a PhysicsScene test runs.
inline std::vector<std::string>* gJournal = nullptr;

// Appends to the journal; does nothing after the test, when the world's teardown still
// reports exits.
inline void Write(std::string line) {
    if (gJournal) {
        gJournal->push_back(std::move(line));
    }
}

// A world for physics scenarios: one fixed step (0.02 s) per Step, entities placed in the plane,
// and the journal.
class PhysicsScene : public ::testing::Test {
  protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }

    PhysicsSystem2D& physics() { return world.GetSystem<PhysicsSystem2D>(); }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.Tick(0.02f);
        }
    }
    Entity* At(const std::string& name, glm::vec2 position, Entity* parent = nullptr) {
        Entity* e = world.CreateEntity(name, parent);
        e->transform().setPosition(glm::vec3(position, 0));
        return e;
    }
    Rigidbody2D* Body(Entity* e, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        return e->AddComponent<Rigidbody2D>([&](Rigidbody2D& b) { b.setBodyType(type); });
    }
    CircleCollider2D* Circle(Entity* e, float radius, bool trigger = false) {
        return e->AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
            c.setRadius(radius);
            c.setIsTrigger(trigger);
        });
    }
    BoxCollider2D* Box(Entity* e, glm::vec2 size, bool trigger = false) {
        return e->AddComponent<BoxCollider2D>([&](BoxCollider2D& c) {
            c.setSize(size);
            c.setIsTrigger(trigger);
        });
    }
    long Count(const std::string& line) const {
        return std::count(journal.begin(), journal.end(), line);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    World world;
};

}  // namespace Platform::Testing
