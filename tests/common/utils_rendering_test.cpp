/*
 * Drives SetSprite, which shows the sprite a task delivers on a renderer or UI image, and
 * SetImageAlpha. The tests hold the completion sources themselves, so they choose when and in
 * which order the loads finish, fail or are canceled. After each step they look at the target's
 * sprite, its colour and its entry in spriteTasks(), a map keyed by instance id that outlives a
 * single request. A request hides the target through alpha 0; a delivered sprite brings alpha 1
 * and removes the entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/utils/rendering.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"

namespace Common::Utils {
namespace {

using Platform::CompletionSource;
using Platform::Ref;
using Platform::Sprite;
using Platform::SpriteRenderer;

using SpriteSource = CompletionSource<Ref<Sprite>>;

// The sprites are built with the address of the texture, so texture is declared before them:
// members are destroyed in reverse order, and the sprites go first.
class UtilsRenderingTest : public ::testing::Test {
  protected:
    // The pixel buffer has to match the size: 2 x 2 pixels at four bytes each make 16 bytes.
    UtilsRenderingTest() : texture("atlas", 2, 2, std::vector<uint8_t>(16)) {
        for (const char* name : {"skill", "item"}) {
            sprites.push_back(std::make_unique<Sprite>(name, &texture, Platform::Rect{0, 0, 2, 2}));
        }
    }
    // The three colour channels differ from each other and alpha starts at 1, so a call that
    // disturbs red, green or blue, or fails to hide the renderer, shows up in a comparison.
    SpriteRenderer* NewRenderer(const char* name = "icon") {
        return world.CreateEntity(name)->AddComponent<SpriteRenderer>([](SpriteRenderer& r) {
            r.color = {0.2f, 0.4f, 0.6f, 1};
        });
    }
    // Needs a live renderer, because it reads the id from it. Tests that destroy the renderer save
    // the id beforehand and ask spriteTasks() directly.
    static bool Pending(const SpriteRenderer& renderer) {
        return spriteTasks().contains(renderer.instanceId());
    }
    Sprite* skill() { return sprites[0].get(); }
    Sprite* item() { return sprites[1].get(); }

    Platform::World world;
    Platform::Texture2D texture;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

TEST_F(UtilsRenderingTest, TheLatestRequestWinsWhicheverTaskFinishesFirst) {
    for (bool firstFinishesFirst : {false, true}) {
        SCOPED_TRACE(firstFinishesFirst ? "first finishes first" : "first finishes last");
        SpriteRenderer* renderer = NewRenderer();
        SpriteSource first, second;
        SetSprite(renderer, first.task());
        SetSprite(renderer, second.task());
        // An open request hides the renderer by alpha alone; the other channels keep the values
        // from NewRenderer.
        EXPECT_EQ(renderer->color, Platform::Color(0.2f, 0.4f, 0.6f, 0));

        if (firstFinishesFirst) {
            // The second request has replaced this one, so its result neither sets a sprite nor
            // ends the hiding.
            first.TrySetResult(Ref<Sprite>(skill()));
            EXPECT_FALSE(renderer->sprite);
            EXPECT_EQ(renderer->color.a, 0);
            second.TrySetResult(Ref<Sprite>(item()));
        } else {
            second.TrySetResult(Ref<Sprite>(item()));
            // The outdated result arrives after the item is already shown and must not replace it
            // with the skill.
            first.TrySetResult(Ref<Sprite>(skill()));
        }
        EXPECT_EQ(renderer->sprite.get(), item());
        EXPECT_EQ(renderer->color, Platform::Color(0.2f, 0.4f, 0.6f, 1));
        EXPECT_FALSE(Pending(*renderer));
    }
}

// The battle resources set their icons on UI images the same way.
TEST_F(UtilsRenderingTest, UiImagesTakeAlphaAndTheLatestSprite) {
    auto* image = world.CreateEntity("icon")->AddComponent<Platform::UI::Image>();
    SetImageAlpha(image, 0.25f);
    EXPECT_EQ(image->color, Platform::Color(1, 1, 1, 0.25f));
    SpriteSource first, second;
    SetSprite(image, first.task());
    SetSprite(image, second.task());
    EXPECT_EQ(image->color.a, 0);
    second.TrySetResult(Ref<Sprite>(item()));
    first.TrySetResult(Ref<Sprite>(skill()));
    EXPECT_EQ(image->sprite.get(), item());
    // Alpha ends at 1 and not at the 0.25 set above: a delivered sprite makes the image fully
    // opaque and does not restore the earlier alpha.
    EXPECT_EQ(image->color.a, 1);
    EXPECT_FALSE(spriteTasks().contains(image->instanceId()));
    // The cast gives the null pointer a type, which a bare nullptr would leave open.
    SetImageAlpha(static_cast<Platform::UI::Image*>(nullptr), 0.5f);  // nothing happens
}

TEST_F(UtilsRenderingTest, ALoadedSpriteShowsAtOnce) {
    SpriteRenderer* renderer = NewRenderer();
    SpriteSource loaded;
    // The source is completed before the request, so SetSprite meets a finished task and has to
    // show the sprite within the call, with no entry left behind.
    loaded.TrySetResult(Ref<Sprite>(skill()));
    SetSprite(renderer, loaded.task());
    EXPECT_EQ(renderer->sprite.get(), skill());
    EXPECT_EQ(renderer->color.a, 1);
    EXPECT_FALSE(Pending(*renderer));
}

TEST_F(UtilsRenderingTest, ARendererDestroyedMeanwhileIsLeftAloneAndForgotten) {
    SpriteRenderer* renderer = NewRenderer();
    // Saved now, because the renderer can't be asked for its id once it has been destroyed.
    const int64_t id = renderer->instanceId();
    SpriteSource source;
    SetSprite(renderer, source.task());
    world.DestroyImmediate(&renderer->entity());

    source.TrySetResult(Ref<Sprite>(skill()));  // under ASan: the renderer is not touched
    EXPECT_FALSE(spriteTasks().contains(id));
}

TEST_F(UtilsRenderingTest, AFailedTaskIsLoggedAndKeepsTheRendererHiddenUntilTheNextRequest) {
    SpriteRenderer* renderer = NewRenderer("role icon");
    // An older sprite is put in place to show that a failure leaves it assigned, though hidden.
    renderer->sprite = item();
    SpriteSource failing;
    SetSprite(renderer, failing.task());
    {
        Platform::LogCapture log;
        failing.TrySetException(std::make_exception_ptr(std::runtime_error("no such key")));
        // One failure gives one error line, holding both the entity's name and the exception's
        // text.
        ASSERT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.Contains("role icon"));
        EXPECT_TRUE(log.Contains("no such key"));
    }
    EXPECT_EQ(renderer->sprite.get(), item());
    EXPECT_EQ(renderer->color.a, 0);
    // Unlike a success, a failure leaves the entry in the map. The next request for the same
    // renderer takes it over and clears it when it succeeds.
    EXPECT_TRUE(Pending(*renderer));

    SpriteSource next;
    SetSprite(renderer, next.task());
    next.TrySetResult(Ref<Sprite>(skill()));
    EXPECT_EQ(renderer->sprite.get(), skill());
    EXPECT_EQ(renderer->color.a, 1);
    EXPECT_FALSE(Pending(*renderer));
}

TEST_F(UtilsRenderingTest, TheEntryOfADestroyedRendererGoesWithTheNextRequest) {
    SpriteRenderer* failed = NewRenderer();
    const int64_t failedId = failed->instanceId();
    {
        Platform::LogCapture quiet;
        SpriteSource canceled;
        SetSprite(failed, canceled.task());
        // Cancellation leaves the entry in place as a failure does, which the assertion after the
        // destruction relies on.
        canceled.TrySetCanceled();
    }
    world.DestroyImmediate(&failed->entity());
    ASSERT_TRUE(spriteTasks().contains(failedId));

    SpriteSource other;
    // The request is for a different renderer, so the old entry can't just be overwritten under
    // its own id: it goes because a new request also clears out entries of destroyed renderers.
    SetSprite(NewRenderer(), other.task());
    EXPECT_FALSE(spriteTasks().contains(failedId));
}

TEST_F(UtilsRenderingTest, SetImageAlphaKeepsTheColour) {
    SpriteRenderer* renderer = NewRenderer();
    SetImageAlpha(renderer, 0.5f);
    EXPECT_EQ(renderer->color, Platform::Color(0.2f, 0.4f, 0.6f, 0.5f));
    SetImageAlpha(static_cast<SpriteRenderer*>(nullptr), 0.5f);
}

}  // namespace
}  // namespace Common::Utils
