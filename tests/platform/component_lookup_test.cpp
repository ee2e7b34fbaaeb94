/*
 * Checks looking up a component by its type's registered name, starting from an entity or from one
 * of its components. The fixture registers the generated types and builds one entity whose
 * components are added in a fixed order, which decides the expected matches. A known type that the
 * entity lacks gives null, while an unknown name throws.
 */
#include "platform/core/component_lookup.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/reflect/process_registry.h"
#include "reflect/platform/register.h"

namespace Platform {
namespace {

class ComponentLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reflect::Generated::platform::RegisterGeneratedTypes(Reflect::ProcessRegistry());
        hero = world.CreateEntity("Hero");
        // The order matters: the body is the first Component, and the circle is the first
        // Collider2D, ahead of the box.
        body = hero->AddComponent<Rigidbody2D>();
        circle = hero->AddComponent<CircleCollider2D>();
        box = hero->AddComponent<BoxCollider2D>();
    }

    World world;
    Entity* hero = nullptr;
    Rigidbody2D* body = nullptr;
    CircleCollider2D* circle = nullptr;
    BoxCollider2D* box = nullptr;
};

TEST_F(ComponentLookupTest, FindsTheFirstComponentOfTheNamedTypeOrOfATypeDerivedFromIt) {
    struct Case {
        const char* name;
        Component* expected;
    };
    for (const Case& c : {Case{"Platform.Rigidbody2D", body}, Case{"Platform.Collider2D", circle},
                          Case{"Platform.BoxCollider2D", box}, Case{"Platform.Component", body},
                          Case{"Platform.Camera", nullptr}}) {
        EXPECT_EQ(GetComponent(*hero, c.name), c.expected) << c.name;
        EXPECT_EQ(GetComponent(*box, c.name), c.expected) << c.name << " from a component";
    }
}

TEST_F(ComponentLookupTest, AgreesWithTheTypedLookupWhileAComponentIsDestroyed) {
    world.Destroy(circle);
    // Compared with the typed lookup rather than a fixed answer, because the circle is due for
    // destruction but the frame has not ended.
    EXPECT_EQ(GetComponent(*hero, "Platform.Collider2D"), hero->GetComponent<Collider2D>());
    world.Tick(0.02f);  // gone at the end of the frame
    EXPECT_EQ(GetComponent(*hero, "Platform.Collider2D"), box);
}

TEST_F(ComponentLookupTest, RefusesANameTheRegistryDoesNotKnow) {
    // Registered names use dots, so the C++ spelling with :: is refused as well.
    for (const char* name : {"Platform.Nothing", "Platform::Rigidbody2D", ""}) {
        EXPECT_THROW(GetComponent(*hero, name), std::invalid_argument) << name;
    }
}

}  // namespace
}  // namespace Platform
