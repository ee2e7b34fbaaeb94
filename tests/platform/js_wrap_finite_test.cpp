/*
 * Scripts try to push NaN, infinities and oversized numbers into vectors, a transform and a rigid
 * body, and each attempt must throw. The world is then stepped once and the C++ values are
 * compared with those from before, so a rejected write that had still changed something would
 * show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "support/js_wrap_test.h"

// Numbers from scripts that would reach the physics as NaN, infinities or beyond the float
// range raise script errors that name the operation and the argument; nothing changes.
namespace Platform::Js {
namespace {

using ::testing::HasSubstr;
using TestSupport::JsWrapTest;

class WrapFiniteTest : public JsWrapTest {
  protected:
    World world;
};

TEST_F(WrapFiniteTest, NonFiniteNumbersFromScriptsRaiseErrors) {
    Entity* hero = world.CreateEntity("hero");
    // A position other than the origin lets the final check tell an untouched transform from one
    // reset to zero.
    hero->transform().setPosition({1, 2, 0});
    auto* body = hero->AddComponent<Rigidbody2D>();
    hero->AddComponent<CircleCollider2D>();
    Expose("hero", *hero);
    Expose("body", *body);
    Eval("globalThis.V2 = native.Platform.Vector2; globalThis.V3 = native.Platform.Vector3;");
    struct Case {
        const char* script;
        const char* error;
    };
    // Rejection happens at two levels. 1e39 is finite as a double but exceeds the largest float,
    // about 3.4e38, so it is refused while being converted. Infinity and NaN do exist as floats: a
    // vector accepts them, and the operation that receives the vector refuses them under its own
    // name.
    const Case cases[] = {
        {"new V3(1e39, 0, 0)",
         "invalid arguments to Vector3: argument 1 must be a number that "
         "fits a float"},
        {"const v = new V3(); v.y = -1e39",
         "vector component y must be a number that fits a "
         "float"},
        {"hero.transform.position = new V3(Infinity, 0, 0)",
         "Transform.position: value must be finite, not (inf, 0, 0)"},
        {"hero.transform.localPosition = new V3(0, NaN, 0)",
         "Transform.localPosition: value must be finite, not (0, nan, 0)"},
        {"hero.transform.eulerAngles = new V3(0, 0, -Infinity)",
         "Transform.eulerAngles: value must be finite"},
        {"hero.transform.localScale = new V3(NaN, 1, 1)",
         "Transform.localScale: value must be "
         "finite"},
        {"body.velocity = new V2(NaN, 0)", "Rigidbody2D.velocity: value must be finite"},
        {"body.MovePosition(new V2(Infinity, 0))",
         "Rigidbody2D.MovePosition: position must be finite"},
        {"body.drag = 1e39", "expected a number that fits a float"},
        {"body.mass = Infinity", "Rigidbody2D.mass: value must be finite"},
    };
    for (const Case& c : cases) {
        // A substring is enough here, as some expected texts are only the part that names the
        // operation.
        EXPECT_THAT(Thrown(c.script), HasSubstr(c.error)) << c.script;
    }
    world.Tick(0.02f);
    EXPECT_EQ(hero->transform().position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(body->velocity(), glm::vec2(0));
    EXPECT_EQ(body->drag(), 0);
    EXPECT_EQ(body->mass(), 1);
}

}  // namespace
}  // namespace Platform::Js
