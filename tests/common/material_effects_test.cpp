/*
 * Checks two components that work together on an image's material: one swaps the shared material
 * for a private copy, the other writes a float property into that copy when its value changes. The
 * tests set a value, run a frame, and then look at the copy, at the shared original and at the
 * number of times the mask was told to recalculate. The copier is added to the object before the
 * driver, because the driver already holds a material right after it has been added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/effect/mat_instantiate.h"
#include "common/effect/shader_property.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"

namespace {

class MaterialEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shared = std::make_shared<Platform::Material>();
        shared->setName("Dissolve");
        shared->SetFloat("_Fade", 0.25f);
    }
    // An object with an image showing the shared material.
    Platform::Entity* Shown(const char* name) {
        Platform::Entity* object = world.CreateEntity(name);
        // The images hold the same material object, so a write that missed the private copy would
        // show up in `shared` and on the other images.
        object->AddComponent<Platform::UI::Image>()->material = shared;
        return object;
    }
    void Frame() { world.Tick(1.0f / 60); }

    Platform::World world;
    std::shared_ptr<Platform::Material> shared;
};

TEST_F(MaterialEffectsTest, TheFirstReadCopiesTheImagesMaterialForThatImageOnly) {
    Platform::Entity* own = Shown("own");
    Platform::Entity* other = Shown("other");
    auto* copier = own->AddComponent<Common::Effect::MatInstantiate>();
    // Reading mat() makes the copy and also puts it into the image, so the image shows what is
    // later written to the copy.
    Platform::Material* copy = copier->mat();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared.get());
    EXPECT_EQ(copy->name(), "Dissolve");
    EXPECT_FLOAT_EQ(copy->GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(own->GetComponent<Platform::UI::Image>()->material.get(), copy);
    EXPECT_EQ(other->GetComponent<Platform::UI::Image>()->material, shared);
    EXPECT_EQ(copier->mat(), copy);  // later reads keep the copy
    copy->SetFloat("_Fade", 1);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 0.25f);

    // An image without a material gives null and not an empty material, so callers of mat() have
    // to allow for null.
    Platform::Entity* bare = world.CreateEntity("bare");
    bare->AddComponent<Platform::UI::Image>();
    EXPECT_EQ(bare->AddComponent<Common::Effect::MatInstantiate>()->mat(), nullptr);
}

TEST_F(MaterialEffectsTest, AChangedValueIsWrittenAfterTheFrameAndTellsTheMaskOnce) {
    Platform::Entity* own = Shown("own");
    own->AddComponent<Common::Effect::MatInstantiate>();
    auto* mask = world.CreateEntity("mask")->AddComponent<Platform::UI::Mask>();
    // The name is set in the callback because the driver reads its starting value while it is
    // being added, and it needs the name for that.
    auto* driver =
        own->AddComponent<Common::Effect::ShaderProperty>([&](Common::Effect::ShaderProperty& p) {
            p.propertyName = "_Fade";
            p.mask = Platform::Ref<Platform::UI::Mask>(mask);
        });
    ASSERT_TRUE(driver->mat);
    EXPECT_FLOAT_EQ(driver->cur, 0.25f);  // read from the material when created
    // Equal to the value just read from the material, so the frame has nothing to write and leaves
    // the mask alone.
    driver->val = 0.25f;
    Frame();
    EXPECT_EQ(mask->maskingRecalculations(), 0);  // nothing changed
    driver->val = 0.75f;
    Frame();
    EXPECT_FLOAT_EQ(driver->mat->GetFloat("_Fade"), 0.75f);
    EXPECT_FLOAT_EQ(driver->cur, 0.75f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 0.25f);  // the object's own copy changed
    // A second frame with an unchanged value. The count of 1 below shows that the mask is told per
    // change and not per frame.
    Frame();
    EXPECT_EQ(mask->maskingRecalculations(), 1);
}

TEST_F(MaterialEffectsTest, WithoutAMaterialOrANameNothingIsWritten) {
    // This entity has neither an image nor a copier, so there is no material to find. `cur` stays
    // at 0 although `val` asks for 1.
    auto* alone = world.CreateEntity("alone")->AddComponent<Common::Effect::ShaderProperty>(
        [](Common::Effect::ShaderProperty& p) { p.propertyName = "_Fade"; });
    alone->val = 1;
    Frame();
    EXPECT_FALSE(alone->mat);
    EXPECT_FLOAT_EQ(alone->cur, 0);

    Platform::Entity* own = Shown("own");
    own->AddComponent<Common::Effect::MatInstantiate>();
    // Here the material exists and only the name is missing, so the name alone decides that
    // nothing is written.
    auto* unnamed = own->AddComponent<Common::Effect::ShaderProperty>();
    unnamed->val = 1;
    Frame();
    EXPECT_FLOAT_EQ(unnamed->cur, 0);
    EXPECT_FALSE(unnamed->mat->HasProperty(""));
}

}  // namespace
