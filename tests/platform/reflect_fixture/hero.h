#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"
#include "tests/platform/reflect_fixture/actor.h"
#include "tests/platform/reflect_fixture/tally.h"

// Fixture for the reflection tests: a derived class with fields of several kinds, overloads,
// constructors, static members, a nested type, enums, a delegate, a closed instance of a class
// template and an extension operation.
namespace Fixture {

enum class Element { Fire = 1, Ice = 4 };

class Hero : public Actor {
  public:
    struct Stats {
        int attack = 3;
        float speed = 1.5f;
    };

    Hero() : Actor("nobody") {}
    Hero(std::string name, int health) : Actor(std::move(name)), health(health) {}

    int health = 100;
    bool alive = true;
    Element element = Element::Fire;
    glm::vec3 position{0};
    std::vector<std::string> tags;
    std::map<std::string, int> counters;
    std::optional<int> target;
    Stats stats;
    Platform::Value payload;
    Platform::Ref<Platform::Entity> owner;
    Platform::Delegate<int(int, const std::string&)> onHit;
    Tally<std::string> kills;
    QUORVEL_HIDDEN std::unique_ptr<int> secret;

    int rank() const { return rank_; }
    void setRank(int rank) { rank_ = rank; }

    int Damage(int amount) { return Hit(amount, "plain"); }
    int Damage(int amount, Element kind) { return Hit(amount * static_cast<int>(kind), "typed"); }
    std::string Shout(const std::string& text, int times = 1) const {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += text + "!";
        }
        return out;
    }

    static constexpr int kMaxLevel = 99;
    static Hero* Strongest(const std::vector<Hero*>& heroes) {
        Hero* best = nullptr;
        for (Hero* h : heroes) {
            if (!best || h->health > best->health) {
                best = h;
            }
        }
        return best;
    }

  private:
    // Applies the damage and tells the listeners, who may add to it.
    int Hit(int amount, const std::string& how) {
        health -= amount;
        return onHit ? onHit.Invoke(amount, how) : amount;
    }

    int rank_ = 0;
};

// Operations scripts call on engine entities.
QUORVEL_EXTENSION inline std::string Greet(Platform::Entity& entity, const std::string& greeting) {
    return greeting + ", " + entity.name();
}

}  // namespace Fixture
