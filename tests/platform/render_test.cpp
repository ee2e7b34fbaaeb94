/*
 * Checks the size rule for texture data, the settings a renderer keeps through Instantiate, and
 * which capture receives gizmo lines. The gizmo test works on state reached through static calls,
 * so its order of draws and captures is what it tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/gizmos.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture2d.h"

namespace Platform {
namespace {

TEST(RenderTest, ATextureNeedsFourBytesForEachPixel) {
    struct Case {
        const char* name;
        int width;
        int height;
        size_t bytes;
        bool valid;
    };
    // The rule is width * height * 4, so 2 x 3 needs 24 bytes. Zero width comes with the 0 bytes
    // that product asks for, so only a check of the dimensions themselves can refuse it.
    const std::vector<Case> cases = {
        {"2 x 3 with 24 bytes", 2, 3, 24, true},
        {"2 x 3 with 23 bytes", 2, 3, 23, false},
        {"2 x 3 with 6 bytes (one a pixel)", 2, 3, 6, false},
        {"zero width", 0, 3, 0, false},
        {"negative height", 2, -3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&] { Texture2D("t", c.width, c.height, std::vector<uint8_t>(c.bytes)); };
        if (c.valid) {
            EXPECT_NO_THROW(make());
        } else {
            EXPECT_THROW(make(), std::invalid_argument);
        }
    }
}

TEST(RenderTest, AnInstantiatedRendererKeepsItsSettings) {
    World world;
    Texture2D texture("atlas", 4, 4, std::vector<uint8_t>(64));
    Sprite sprite("icon", &texture, Rect{0, 0, 2, 2});
    Entity* original = world.CreateEntity("icon");
    original->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = &sprite;
        r.color = {1, 0.5f, 0, 0.25f};
        r.sortingOrder = 7;
        r.flipX = true;
    });

    auto* copy = world.Instantiate(*original)->GetComponent<SpriteRenderer>();

    ASSERT_NE(copy, nullptr);
    // Assets are shared and not cloned: the copy points at the same sprite and, through it, the
    // same texture.
    EXPECT_EQ(copy->sprite.get(), &sprite);
    EXPECT_EQ(copy->sprite->texture().get(), &texture);
    EXPECT_EQ(copy->color, Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(copy->sortingOrder, 7);
    EXPECT_TRUE(copy->flipX);
    EXPECT_FALSE(copy->flipY);
}

TEST(RenderTest, GizmoLinesReachOnlyTheInnermostLivingCapture) {
    Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});  // no capture: dropped
    GizmoCapture outer;
    Gizmos::setColor({1, 0, 0, 1});
    Gizmos::DrawLine({0, 0, 0}, {2, 0, 0});
    {
        GizmoCapture inner;
        Gizmos::DrawLine({0, 0, 0}, {3, 0, 0});
        // The line to 3 lands here alone. Once inner is gone outer receives again, so it ends up
        // with the lines to 2 and 4.
        ASSERT_EQ(inner.lines().size(), 1u);
        EXPECT_EQ(inner.lines()[0].to, glm::vec3(3, 0, 0));
    }
    Gizmos::DrawLine({0, 0, 0}, {4, 0, 0});

    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[0].to, glm::vec3(2, 0, 0));
    EXPECT_EQ(outer.lines()[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(outer.lines()[1].to, glm::vec3(4, 0, 0));
    // The colour is static and outlives the captures, so it is set to white for whatever draws
    // next.
    Gizmos::setColor({1, 1, 1, 1});
}

}  // namespace
}  // namespace Platform
