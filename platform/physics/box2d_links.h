#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <glm/glm.hpp>

#include "platform/physics/body_state.h"

namespace Platform {

class Collider2D;

// Box2D user data: a fixture points to its Collider2D, a body to its BodyState. Both are
// removed from Box2D before their owners go.
inline Collider2D& ColliderOf(const b2Fixture& fixture) {
    return *reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

inline BodyState& StateOf(b2Body& body) {
    return *reinterpret_cast<BodyState*>(body.GetUserData().pointer);
}

// Re-runs the contact filter for the fixture's contacts and pairs, from the next step on.
// SetTransform in place makes that step look for new pairs before it collides, so contacts
// that the change allows begin in that step, not one later.
inline void Refilter(b2Fixture& fixture) {
    fixture.Refilter();
    b2Body& body = *fixture.GetBody();
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

inline glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}

}  // namespace Platform
