/*
 * Sets the drag of a hero's rigid body from trigger callbacks. Creation fills a map of formulas by
 * slow type, each stay callback looks up the current type and writes its result, and leaving or
 * disabling writes 0. The list of heroes inside exists so that disabling can reach them without a
 * trigger event.
 */
#include "gameplay/area/player_slow_down_area.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "gameplay/player/move.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace Quorvel::AreaEffect {
namespace {

constexpr const char* kPlayerTag = "Player";

bool IsHero(const Platform::Collider2D& collider) {
    return collider.entity().tag() == kPlayerTag;
}

void SetDrag(Platform::Entity& hero, float drag) {
    if (auto* body = hero.GetComponent<Platform::Rigidbody2D>()) {
        body->setDrag(drag);
    }
}

}  // namespace

float PlayerSlowDownArea::Reach(const Platform::Entity& hero) const {
    // Avoids dividing by zero; a reach of 1 counts the hero as on the rim, so a fading drag gives
    // 0 and a growing one gives its full value.
    if (radius <= 0) {
        return 1;
    }
    // Only x and y count, depth is dropped. With radius 10, a hero 5 units away has reach 0.5, so
    // a drag of 4 becomes 2 for both Degression and Increasing.
    glm::vec2 offset(hero.transform().position() - transform().position());
    return glm::length(offset) / radius;
}

void PlayerSlowDownArea::OnCreate() {
    calFunc[SlowType::None] = [this](const Platform::Entity&) { return drag; };
    // Past the rim a fading drag stays at 0: a negative drag would speed the hero up.
    calFunc[SlowType::Degression] = [this](const Platform::Entity& hero) {
        return std::max(0.0f, drag * (1 - Reach(hero)));
    };
    calFunc[SlowType::Increasing] = [this](const Platform::Entity& hero) {
        return Reach(hero) * drag;
    };
}

void PlayerSlowDownArea::OnTriggerEnter(Platform::Collider2D& other) {
    if (!IsHero(other)) {
        return;
    }
    Platform::Ref<Platform::Entity> hero(&other.entity());
    // Keeps a hero listed once even if enter is reported for it again, for example by a second
    // collider.
    if (std::find(affectGos.begin(), affectGos.end(), hero) == affectGos.end()) {
        affectGos.push_back(hero);
    }
}

void PlayerSlowDownArea::OnTriggerStay(Platform::Collider2D& other) {
    if (!IsHero(other)) {
        return;
    }
    Platform::Entity& hero = other.entity();
    const Player::Move* move = hero.GetComponent<Player::Move>();
    if (move && move->cannotSlowDown.isActive()) {
        return;
    }
    // Uses find because operator[] would insert an empty function for an unknown type, and calling
    // that throws.
    auto found = calFunc.find(type);
    if (found != calFunc.end()) {
        SetDrag(hero, found->second(hero));
    }
}

void PlayerSlowDownArea::OnTriggerExit(Platform::Collider2D& other) {
    if (!IsHero(other)) {
        return;
    }
    SetDrag(other.entity(), 0);
    std::erase(affectGos, Platform::Ref<Platform::Entity>(&other.entity()));
}

void PlayerSlowDownArea::OnDisable() {
    for (const Platform::Ref<Platform::Entity>& hero : affectGos) {
        // A hero destroyed while inside reads as null and is skipped.
        if (Platform::Entity* object = hero.get()) {
            SetDrag(*object, 0);
        }
    }
    affectGos.clear();
}

}  // namespace Quorvel::AreaEffect
