/*
 * Checks the visuals that come with buffs: which template is shown at which anchor, when it goes
 * away and what happens if a part is missing. Each test fills perform.args with entries that tie a
 * buff name to an anchor and a template, then makes a holder, then adds buffs by id. Shown looks
 * below an anchor for an active child, which is how the tests tell a visible visual from one put
 * back in its pool. The frozen buff is the exception and changes the sprite renderer instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "buff_world.h"
#include "platform/render/sprite_renderer.h"

namespace BattleTest {
namespace {

using Quorvel::Buff::BuffPerform;
using Quorvel::Buff::BuffTarget;
using ENUM_POS = GamePlay::Func::AvatarPos::ENUM_POS;

constexpr int kBurn = 20001;
constexpr int kFrozen = 20003;

// Buff holders that are plain objects (as the hero is): an event hub, anchors Head, Body and
// Sprite (with a sprite renderer), and the holder.
class BuffPerformTest : public BuffWorld {
  protected:
    void SetUp() override {
        BuffWorld::SetUp();
        Define(kBurn, "Burn");
        Define(kFrozen, "Frozen");
        // Both buffs last 1000 ms and no test here advances time, so they end only through
        // EndBuff.
        for (int id : {kBurn, kFrozen}) {
            attrs[{id, "duration"}] = 1000;
            attrs[{id, "layer"}] = 1;
        }
        flame = Template("Flame");
        ice = Template("Ice");
    }

    // An inactive template whose copies carry a child named `name`.
    Platform::Entity* Template(const std::string& name) {
        Platform::Entity* root = world.CreateEntity(name);
        world.CreateEntity(name)->transform().SetParent(&root->transform());
        root->SetActive(false);
        return root;
    }

    // Builds a holder with the anchors Head and Body, plus Sprite on request. Without anchors it
    // has no AvatarPos at all, which differs from having one that lacks a key.
    BuffTarget* Holder(bool withAnchors = true, bool withSprite = false) {
        Platform::Entity* object = world.CreateEntity("Holder");
        // Kept inactive until the hub, the anchors and the holder's references are set, so that
        // the holder starts with all of them in place.
        object->SetActive(false);
        auto* hub = object->AddComponent<Common::Event::EventTarget>();
        GamePlay::Func::AvatarPos* anchors = nullptr;
        if (withAnchors) {
            anchors = object->AddComponent<GamePlay::Func::AvatarPos>();
            for (auto [key, name] :
                 {std::pair{ENUM_POS::Head, "Head"}, std::pair{ENUM_POS::Body, "Body"},
                  std::pair{ENUM_POS::Sprite, "Sprite"}}) {
                if (key == ENUM_POS::Sprite && !withSprite) {
                    continue;
                }
                Platform::Entity* anchor = world.CreateEntity(name);
                anchor->transform().SetParent(&object->transform());
                if (key == ENUM_POS::Sprite) {
                    // The fixture keeps only the latest renderer; it stays null unless a test asks
                    // for the sprite anchor.
                    renderer = anchor->AddComponent<Platform::SpriteRenderer>();
                }
                anchors->pos.AddItem(key, Platform::Ref<Platform::Entity>(anchor));
            }
            // Called once the map is complete, before the holder is activated.
            anchors->pos.OnAfterLoad();
        }
        auto* holder = object->AddComponent<BuffTarget>([&](BuffTarget& t) {
            t.eventTarget = Platform::Ref<Common::Event::EventTarget>(hub);
            t.avatarPos = Platform::Ref<GamePlay::Func::AvatarPos>(anchors);
        });
        object->SetActive(true);
        return holder;
    }

    // A null template is allowed and gives an entry with an empty reference, as the test of
    // missing parts needs.
    BuffPerform::Arg Entry(const std::string& name, ENUM_POS pos, Platform::Entity* tmpl) {
        BuffPerform::Arg arg;
        arg.buffName = name;
        arg.pos = pos;
        arg.template_ = Platform::Ref<Platform::Entity>(tmpl);
        return arg;
    }

    // Null means either that the anchor does not exist or that it has no active child, so a test
    // must know that the anchor is there. Inactive children, such as pooled visuals, are passed
    // over.
    static Platform::Entity* Shown(BuffTarget& holder, const std::string& anchor) {
        Platform::Transform* at = holder.transform().Find(anchor);
        if (!at) {
            return nullptr;
        }
        for (Platform::Transform* child : at->children()) {
            if (child->entity().activeSelf()) {
                return &child->entity();
            }
        }
        return nullptr;
    }

    Platform::Entity* flame = nullptr;
    Platform::Entity* ice = nullptr;
    Platform::SpriteRenderer* renderer = nullptr;
};

// Two entries are named Burn: the first puts the flame at Body, and the second is ignored, so Head
// stays empty.
TEST_F(BuffPerformTest, TheFirstEntryOfANameWinsAndItsVisualComesAndGoesWithTheBuff) {
    perform.args = {Entry("Burn", ENUM_POS::Body, flame), Entry("Burn", ENUM_POS::Head, ice)};
    BuffTarget* holder = Holder();
    holder->AddBuff(kBurn);
    Platform::Entity* shown = Shown(*holder, "Body");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->transform().Find("Flame"), nullptr);
    EXPECT_EQ(shown->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(Shown(*holder, "Head"), nullptr);

    holder->EndBuff("Burn");
    EXPECT_EQ(Shown(*holder, "Body"), nullptr) << "back in its pool";
    holder->AddBuff(kBurn);
    // The same entity as before shows that the visual was reused and not copied again.
    EXPECT_EQ(Shown(*holder, "Body"), shown) << "the pooled visual again";
}

// Body and the ice template both exist here, so the empty Body comes from the special case for
// Frozen and not from a missing part. Only flipY changes, and ending the buff turns it back.
TEST_F(BuffPerformTest, FrozenFlipsTheSpriteVerticallyInsteadOfShowingItsTemplate) {
    perform.args = {Entry("Frozen", ENUM_POS::Body, ice)};
    BuffTarget* holder = Holder(true, true);
    ASSERT_NE(renderer, nullptr);
    holder->AddBuff(kFrozen);
    EXPECT_TRUE(renderer->flipY);
    EXPECT_FALSE(renderer->flipX);
    EXPECT_EQ(Shown(*holder, "Body"), nullptr);
    holder->EndBuff("Frozen");
    EXPECT_FALSE(renderer->flipY);
}

// Covers three gaps: a holder with no AvatarPos, an entry with no template, and an entry for
// Ground, an anchor that Holder does not make. In each case the buff itself must still be added.
TEST_F(BuffPerformTest, MissingAnchorsAndTemplatesAreLoggedAndTheBuffStillWorks) {
    perform.args = {Entry("Burn", ENUM_POS::Body, nullptr), Entry("Frozen", ENUM_POS::Ground, ice)};
    BuffTarget* bare = Holder(false);
    // Logged while the holder is being set up, before any buff is added; the message ends with the
    // object's name.
    EXPECT_TRUE(log.Contains("Buff表现 AvatarPos 不存在Holder"));
    bare->AddBuff(kBurn);
    EXPECT_TRUE(bare->HasBuff("Burn"));

    BuffTarget* holder = Holder();
    holder->AddBuff(kBurn);
    EXPECT_TRUE(log.Contains("表现预制体不存在Burn"));
    EXPECT_TRUE(holder->HasBuff("Burn"));
    holder->AddBuff(kFrozen);  // its anchor is missing: skipped silently
    EXPECT_TRUE(holder->HasBuff("Frozen"));
}

}  // namespace
}  // namespace BattleTest
