/*
 * Reads game types from JSON through a registry filled by RegisterGeneratedTypes and checks the
 * resulting objects field by field. ReadSettings creates a standalone object, ReadInto fills one
 * that already exists, and ReadScene creates entities with their components. The fixture supplies
 * the registry, a world and read options whose resolver knows a single audio clip.
 */
#include <gtest/gtest.h>
#include <simdjson.h>

#include <memory>
#include <string>
#include <vector>

#include "common/audio/sound_effect_asset.h"
#include "common/collections/serialized_map.h"
#include "common/func/bounds_define.h"
#include "common/object_pool/recover_by_time.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/serialize/document_error.h"
#include "platform/serialize/documents.h"
#include "platform/serialize/object_reader.h"
#include "reflect/common/register.h"

// The game's own types read from documents through the registry of the common layer.
namespace Platform::Serialize {
namespace {

using Common::Audio::SoundEffectAsset;

class SerializeCommonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reflect::Generated::common::RegisterGeneratedTypes(registry);
        // Only the key "Hit" resolves; another key gives null. The fixture keeps ownership of the
        // clip, and the resolver passes on its raw pointer.
        options.resolveAsset = [this](std::string_view key) -> Ref<Object> {
            return key == "Hit" ? hit.get() : nullptr;
        };
    }

    Reflect::Registry registry;
    World world;
    std::unique_ptr<AudioClip> hit =
        std::make_unique<AudioClip>("Hit", 1, 8000, std::vector<int16_t>{0, 0});
    // The first value is the source name, with which the expected error text begins.
    ReadOptions options{"settings/hit.json", nullptr};
};

TEST_F(SerializeCommonTest, SoundEffectSettingsTakeTheirFields) {
    // A null in clips keeps its slot, so the list has two entries and the second is empty. Vectors
    // are written as arrays and the enum by its member name.
    std::unique_ptr<Object> object = ReadSettings(R"({
        "type": "Common::Audio::SoundEffectAsset",
        "fields": {"clips": [{"$asset": "Hit"}, null], "volume": [0.25, 0.75],
                   "useSemitones": true, "semitones": [-2, 3], "pitch": [1, 1.5],
                   "lenMax": 2, "playOrder": "in_order", "playIndex": 1}})",
                                                  registry, options);
    auto* effect = dynamic_cast<SoundEffectAsset*>(object.get());
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->clips.size(), 2u);
    EXPECT_EQ(effect->clips[0].get(), hit.get());
    EXPECT_FALSE(effect->clips[1]);
    EXPECT_EQ(effect->volume, glm::vec2(0.25f, 0.75f));
    EXPECT_TRUE(effect->useSemitones);
    EXPECT_EQ(effect->semitones, glm::ivec2(-2, 3));
    EXPECT_EQ(effect->pitch, glm::vec2(1, 1.5f));
    EXPECT_EQ(effect->lenMax, 2);
    EXPECT_EQ(effect->playOrder, SoundEffectAsset::SoundClipPlayOrder::in_order);
    EXPECT_EQ(effect->playIndex, 1);

    // An unknown enum name must be rejected with the source, the path of the field, the expected
    // type and the value found. ADD_FAILURE is reached only if nothing was thrown.
    try {
        ReadSettings(R"({"type": "Common::Audio::SoundEffectAsset",
                         "fields": {"playOrder": "sideways"}})",
                     registry, options);
        ADD_FAILURE() << "an unknown member was accepted";
    } catch (const DocumentError& e) {
        EXPECT_STREQ(e.what(),
                     "settings/hit.json: fields.playOrder: expected a member of "
                     "Common::Audio::SoundEffectAsset::SoundClipPlayOrder, found \"sideways\"");
    }
}

// The key hp occurs twice: the later value 3 replaces 1, and the key stays in its first place
// before mp. Count is 3, the number of list entries, although there are two distinct keys.
TEST_F(SerializeCommonTest, SerializedMapIsRebuiltByItsAfterLoadHook) {
    Common::Collections::SerializedMapObjectObject map;
    const Reflect::TypeInfo* type = registry.Find(typeid(map));
    ASSERT_NE(type, nullptr);
    // The parser owns the parsed tree that ReadInto walks, so it has to stay alive until that call
    // returns.
    simdjson::dom::parser parser;
    simdjson::padded_string text(std::string_view(R"({"list": [
        {"key": "hp", "val": 1}, {"key": "mp", "val": "blue"}, {"key": "hp", "val": 3}]})"));
    ReadContext context{registry, "settings/map.json", nullptr, nullptr, false, {}};
    ReadInto(&map, *type, parser.parse(text).value(), context);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.GetValue("hp"), Value(3));
    EXPECT_EQ(map.GetValue("mp"), Value("blue"));
    EXPECT_EQ(map.GetAllKeys(), (std::vector<Value>{"hp", "mp"}));
}

// One document mixes components of the common layer and the platform, each named by its full C++
// name. It says nothing about the sprite being active or enabled, so both are expected by default.
TEST_F(SerializeCommonTest, SceneConfiguresCommonAndPlatformComponents) {
    std::vector<Entity*> roots = ReadScene(R"({"objects": [{"name": "Tile", "components": [
        {"type": "Common::Func::BoundsDefine",
         "fields": {"bounds": {"center": [1, 2, 0], "size": [4, 4, 0]}}},
        {"type": "Common::ObjectPool::RecoverByTime", "fields": {"time": 0.5}},
        {"type": "Platform::SpriteRenderer",
         "fields": {"color": [1, 0, 0, 1], "sortingOrder": 4, "flipX": true}}]}]})",
                                           world, world.activeScene(), registry, options);
    ASSERT_EQ(roots.size(), 1u);
    Entity* tile = roots[0];
    ASSERT_EQ(tile->components().size(), 3u);
    EXPECT_EQ(tile->GetComponent<Common::Func::BoundsDefine>()->bounds.center, glm::vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(tile->GetComponent<Common::ObjectPool::RecoverByTime>()->time, 0.5f);
    auto* sprite = tile->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_TRUE(sprite->isActiveAndEnabled());
}

}  // namespace
}  // namespace Platform::Serialize
