/*
 * Reads JSON settings, scenes and templates into live objects through a Reflect::Registry and
 * checks field values, references, error texts and the order of hooks. SerializeTest uses the
 * fixture types: fields are filled and references resolved before a component's create hook runs,
 * and the Recorder component notes what it saw at that moment. A document that fails throws
 * DocumentError with the file name and the path to the faulty value, and a failed scene must leave
 * the world empty. One test takes the same documents through the AssetLoader, where failures
 * arrive on the handle instead. PhysicsDocumentTest repeats the approach with the engine's own
 * types and numbers near the limit of a float.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/reflect/registry.h"
#include "platform/serialize/document_error.h"
#include "platform/serialize/documents.h"
#include "platform/serialize/instantiate_fixup.h"
#include "platform/serialize/registry_document_reader.h"
#include "reflect/platform/register.h"
#include "reflect/reflect_fixture/register.h"
#include "support/temp_content.h"
#include "tests/platform/reflect_fixture/probe.h"

// Settings, templates and scenes read through the registry generated from
// tests/platform/reflect_fixture.
namespace Platform::Serialize {
namespace {

using Fixture::Probe;
using Fixture::Recorder;

// Holds what a read needs: the registered types, a world to build in and a few named assets. The
// registry is declared before the world and so is destroyed after it, which matters because tests
// hand the registry to the instantiate fixup and to the loader's document reader.
class SerializeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reflect::Generated::reflect_fixture::RegisterGeneratedTypes(registry);
        // createdLimits is static and outlives a single test, so entries from an earlier test
        // would spoil the comparisons without this.
        Recorder::createdLimits.clear();
        assets["Icon"] = std::make_unique<Probe>();
        assets["Icon"]->setName("Icon");
        // Looks up the key of an {"$asset": key} value. An unknown key gives null, which the
        // reader reports as an error: "Nope" ends in the message that there is no asset "Nope" to
        // refer to.
        options.resolveAsset = [this](std::string_view key) -> Ref<Object> {
            auto it = assets.find(std::string(key));
            return it == assets.end() ? nullptr : it->second.get();
        };
    }
    // Wraps the given field list in a complete Probe document and reads it. ReadSettings returns
    // an owned Object, and release passes that ownership on to the pointer of the concrete type.
    std::unique_ptr<Probe> Settings(const std::string& fields) {
        std::unique_ptr<Object> object = ReadSettings(
            R"({"type": "Fixture::Probe", "fields": )" + fields + "}", registry, options);
        return std::unique_ptr<Probe>(dynamic_cast<Probe*>(object.release()));
    }
    // Reads the objects into the active scene and returns the root entities in document order;
    // children are reached through the transforms of their roots.
    std::vector<Entity*> Scene(const std::string& objects) {
        return ReadScene(R"({"objects": )" + objects + "}", world, world.activeScene(), registry,
                         options);
    }
    // Adds up the root entities of the world's scenes. Children are not counted themselves, so the
    // sum tells whether anything is left rather than how much.
    size_t EntityCount() {
        size_t count = 0;
        for (Platform::Scene* scene : world.scenes()) {
            count += scene->roots().size();
        }
        return count;
    }

    Reflect::Registry registry;
    World world;
    std::map<std::string, std::unique_ptr<Probe>> assets;
    // The first value is the file name that error messages begin with; the null resolver is
    // replaced in SetUp.
    ReadOptions options{"scenes/test.json", nullptr};
};

TEST_F(SerializeTest, SettingsTakeEveryValueKind) {
    // A few spellings are less obvious. The 2.0 in numbers is accepted as the integer 2 because it
    // has no fraction, and big needs more than 32 bits. The map names has integer keys, which JSON
    // objects cannot have, so it is written as an array of [key, value] pairs. A $type chooses the
    // class to create for an element of shapes.
    auto probe = Settings(R"({
        "count": 7, "big": 5000000000, "small": 200, "speed": 2.5, "flag": true,
        "title": "hi", "mood": "Angry", "size": [1, 2], "offset": [1, 2, 3],
        "tint": [0.5, 0.25, 1, 1], "span": {"from": 1, "to": 4},
        "numbers": [1, 2.0, 3], "spans": [{"from": 2}],
        "weights": {"a": 1, "b": 2}, "names": [[3, "three"], [1, "one"]],
        "maybe": 9, "anything": "text", "asset": {"$asset": "Icon"},
        "shapes": [{"$type": "Fixture::Circle", "label": "c", "radius": 2}, {"label": "s"}]
    })");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->big, 5000000000);
    EXPECT_EQ(probe->small, 200);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->title, "hi");
    EXPECT_EQ(probe->mood, Fixture::Mood::Angry);
    EXPECT_EQ(probe->size, glm::vec2(1, 2));
    EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe->tint, glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(probe->span.to, 4);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->spans.size(), 1u);
    EXPECT_EQ(probe->spans[0].from, 2);
    EXPECT_EQ(probe->weights, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The pairs were given as 3 then 1; a std::map sorts by key, so their order in the document
    // does not matter.
    EXPECT_EQ(probe->names, (std::map<int, std::string>{{1, "one"}, {3, "three"}}));
    EXPECT_EQ(probe->maybe, 9);
    EXPECT_EQ(probe->anything, Value("text"));
    EXPECT_EQ(probe->asset.get(), assets["Icon"].get());
    ASSERT_EQ(probe->shapes.size(), 2u);
    auto* circle = dynamic_cast<Fixture::Circle*>(probe->shapes[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->label, "c");
    EXPECT_EQ(circle->radius, 2);
    // The second shape names no $type and is therefore not a Circle, yet its label is read all the
    // same.
    EXPECT_EQ(dynamic_cast<Fixture::Circle*>(probe->shapes[1].get()), nullptr);
    EXPECT_EQ(probe->shapes[1]->label, "s");
    // The after-load hook ran exactly once, and by then numbers already held its three elements,
    // so the hook may rely on filled fields.
    EXPECT_EQ(probe->afterLoads, 1);
    EXPECT_EQ(probe->numbersAtAfterLoad, 3);
}

TEST_F(SerializeTest, EnumsTakeNumbersAndValuesTakeLiterals) {
    // An enum can be given by its number as well as by name, 2 being Angry here. A null leaves an
    // optional field without a value.
    auto probe = Settings(R"({"mood": 2, "anything": 4, "maybe": null})");
    EXPECT_EQ(probe->mood, Fixture::Mood::Angry);
    EXPECT_EQ(probe->anything, Value(4));
    EXPECT_FALSE(probe->maybe.has_value());
}

TEST_F(SerializeTest, BadDocumentsNameFilePathAndExpectation) {
    struct Case {
        const char* document;
        const char* message;
    };
    // Messages are matched as substrings, so only some cases spell out the file name. The range
    // cases sit beyond the field's type: 300 and 1e3 do not fit 8 unsigned bits, whose maximum is
    // 255, and 1e39 is above the largest float, about 3.4e38. A number written with an exponent is
    // parsed as floating point, which is why 1e10 is reported as 10000000000.0 while the plain
    // integer is reported without a fraction.
    const Case cases[] = {
        {R"({"type": "Fixture::Probe", "fields": {"count": "ten"}})",
         R"(scenes/test.json: fields.count: expected an integer, found "ten")"},
        {R"({"type": "Fixture::Probe", "fields": {"count": 2.5}})",
         "scenes/test.json: fields.count: expected an integer, found 2.5"},
        {R"({"type": "Fixture::Probe", "fields": {"small": 300}})",
         "fields.small: expected an integer that fits unsigned 8 bits, found 300"},
        {R"({"type": "Fixture::Probe", "fields": {"count": 1e10}})",
         "fields.count: expected an integer that fits 32 bits, found 10000000000.0"},
        {R"({"type": "Fixture::Probe", "fields": {"count": 10000000000}})",
         "fields.count: expected an integer that fits 32 bits, found 10000000000"},
        {R"({"type": "Fixture::Probe", "fields": {"big": 1e20}})",
         "fields.big: expected an integer of at most 64 bits, found 1e+20"},
        {R"({"type": "Fixture::Probe", "fields": {"big": -1e19}})",
         "fields.big: expected an integer of at most 64 bits, found -1e+19"},
        {R"({"type": "Fixture::Probe", "fields": {"small": 1e3}})",
         "fields.small: expected an integer that fits unsigned 8 bits, found 1000.0"},
        {R"({"type": "Fixture::Probe", "fields": {"speed": 1e39}})",
         "fields.speed: expected a number that fits a float, found 1e+39"},
        {R"({"type": "Fixture::Probe", "fields": {"offset": [1, -1e39, 0]}})",
         "fields.offset[1]: expected a number that fits a float, found -1e+39"},
        {R"({"type": "Fixture::Probe", "fields": {"limit": 1}})",
         "fields.limit: Fixture::Probe has no field limit"},
        {R"({"type": "Fixture::Probe", "fields": {"mood": "Sleepy"}})",
         R"(fields.mood: expected a member of Fixture::Mood, found "Sleepy")"},
        {R"({"type": "Fixture::Probe", "fields": {"offset": [1, 2]}})",
         "fields.offset: expected an array of 3 numbers, found an array"},
        {R"({"type": "Fixture::Probe", "fields": {"numbers": [1, true]}})",
         "fields.numbers[1]: expected an integer, found true"},
        {R"({"type": "Fixture::Probe", "fields": {"span": {"width": 1}}})",
         "fields.span.width: Fixture::Span has no field width"},
        {R"({"type": "Fixture::Probe", "fields": {"asset": {"$asset": "Nope"}}})",
         R"(fields.asset: no asset "Nope" to refer to)"},
        {R"({"type": "Fixture::Probe", "fields": {"asset": {"$ref": "A"}}})",
         "fields.asset: this document has no objects to refer to"},
        {R"({"type": "Fixture::Probe", "fields": {"shapes": [{"$type": "Fixture::Probe"}]}})",
         R"(fields.shapes[0].$type: expected a registered type deriving from Fixture::Shape, found "Fixture::Probe")"},
        {R"({"type": "Fixture::Actor"})",
         R"(scenes/test.json: type: expected a registered settings type that can be created, found "Fixture::Actor")"},
        {R"({"type": "Fixture::Probe", "extra": 1})",
         "scenes/test.json: extra: unknown member extra of the document"},
        {R"({"type": )", "scenes/test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            ReadSettings(c.document, registry, options);
            // Reached only when the read did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\n  expected: " << c.message;
        }
    }
}

TEST_F(SerializeTest, SceneComponentsAreConfiguredBeforeTheirFirstHook) {
    // Hero refers to Camp/Fire, which comes later in the document, so references can be resolved
    // only once all the objects exist. A $ref gives a path of names from a root; with "component"
    // it means that component of the object and not the entity. Shadow is inactive and Fire's
    // component is disabled, to tell the two states apart.
    auto roots = Scene(R"([
        {"name": "Hero", "tag": "Player", "layer": 3,
         "transform": {"position": [1, 2, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Fixture::Recorder",
                         "fields": {"limit": 5, "target": {"$ref": "Camp/Fire"},
                                    "peer": {"$ref": "Camp/Fire", "component": "Fixture::Recorder"},
                                    "group": [{"$ref": "Hero"}, {"$ref": "Camp"}],
                                    "asset": {"$asset": "Icon"}}}],
         "children": [{"name": "Shadow", "active": false,
                       "components": [{"type": "Fixture::Recorder", "fields": {"limit": 9}}]}]},
        {"name": "Camp", "children": [
            {"name": "Fire", "components": [{"type": "Fixture::Recorder", "enabled": false,
                                             "fields": {"limit": 6}}]}]}
    ])");
    ASSERT_EQ(roots.size(), 2u);
    Entity* hero = roots[0];
    // Fire is the only child of Camp, the second root.
    Entity* fire = &roots[1]->transform().children().at(0)->entity();
    auto* recorder = hero->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 3);
    EXPECT_EQ(hero->transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(hero->transform().localScale(), glm::vec3(2, 2, 2));
    // The fields ending in AtCreate were stored by the create hook itself. They show that the
    // limit, both references and the after-load call were all in place before it, and not just by
    // the time the read returned.
    EXPECT_EQ(recorder->limitAtCreate, 5);
    EXPECT_TRUE(recorder->targetAtCreate);
    EXPECT_TRUE(recorder->peerAtCreate);
    EXPECT_EQ(recorder->afterLoadsAtCreate, 1);
    EXPECT_EQ(recorder->target.get(), fire);
    EXPECT_EQ(recorder->peer, fire->GetComponent<Recorder>());
    // References to the object's own root and to another root mix freely in a list, and its order
    // is kept.
    EXPECT_EQ(recorder->group, (std::vector<Ref<Entity>>{hero, roots[1]}));
    EXPECT_EQ(recorder->asset.get(), assets["Icon"].get());
    EXPECT_TRUE(hero->activeInHierarchy());
    Entity& shadow = hero->transform().children().at(0)->entity();
    EXPECT_FALSE(shadow.activeSelf());
    // Shadow is inactive, so its create hook has not run and the value is still -1, although its
    // document gave a limit of 9.
    EXPECT_EQ(shadow.GetComponent<Recorder>()->limitAtCreate, -1);
    EXPECT_FALSE(fire->GetComponent<Recorder>()->enabled());
    // Hooks ran in document order for 5 and 6. Fire's 6 is present because a disabled component on
    // an active object is still created; the 9 of the inactive Shadow is missing.
    EXPECT_EQ(Recorder::createdLimits, (std::vector<int>{5, 6}));
}

TEST_F(SerializeTest, AFailedSceneLeavesNothingInTheWorld) {
    struct Case {
        const char* objects;
        const char* message;
    };
    // The first case matters most: A is valid and B fails, so work done for A has to be undone.
    // The second and third fail on references, which need the objects to exist first. The others
    // are a child without a name, a type that is no component, an unknown transform member, and
    // layer 40, where 31 is the highest.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Fixture::Recorder"}]},
             {"name": "B", "components": [{"type": "Fixture::Recorder",
                                           "fields": {"limit": "ten"}}]}])",
         R"(scenes/test.json: objects[1].components[0].fields.limit: expected an integer, found "ten")"},
        {R"([{"name": "A", "components": [{"type": "Fixture::Recorder",
                                           "fields": {"target": {"$ref": "A/Missing"}}}]}])",
         R"(objects[0].components[0].fields.target: no object "A/Missing" in this document)"},
        {R"([{"name": "A", "components": [{"type": "Fixture::Recorder",
              "fields": {"peer": {"$ref": "A", "component": "Fixture::Probe"}}}]}])",
         R"(objects[0].components[0].fields.peer: "A" has no component Fixture::Probe)"},
        {R"([{"name": "A", "children": [{"tag": "x"}]}])",
         "objects[0].children[0]: an object needs a name"},
        {R"([{"name": "A", "components": [{"type": "Fixture::Probe"}]}])",
         R"(objects[0].components[0].type: expected a registered component type that can be created, found "Fixture::Probe")"},
        {R"([{"name": "A", "transform": {"rotation": [0, 0, 0]}}])",
         "objects[0].transform.rotation: unknown member rotation of a transform"},
        {R"([{"name": "A", "layer": 40}])", "objects[0].layer: expected a layer from 0 to 31"},
    };
    for (const Case& c : cases) {
        try {
            Scene(c.objects);
            ADD_FAILURE() << "accepted " << c.objects;
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\n  expected: " << c.message;
        }
        // The cases share one world, so each failed read has to clean up before the next begins.
        EXPECT_EQ(EntityCount(), 0u) << c.objects;
        EXPECT_TRUE(world.FindObjectsOfType<Recorder>(true).empty()) << c.objects;
    }
    // Not even the valid object A of the first case reached its create hook: hooks wait until the
    // whole document has been read without error.
    EXPECT_TRUE(Recorder::createdLimits.empty());
}

TEST_F(SerializeTest, InstantiatedTemplatesReferToTheirOwnObjects) {
    // Has to be in place before Instantiate, since it is what points the references of a copy at
    // the copy's own objects.
    InstallInstantiateFixup(world, registry);
    // An entity that is not part of the template, used below to show that references leading out
    // of it are left alone.
    Entity* outside = world.CreateEntity("Outside");
    Entity* prefab = ReadTemplate(R"({"object": {"name": "Turret", "components": [
        {"type": "Fixture::Recorder", "fields": {
            "target": {"$ref": "Turret/Barrel"},
            "peer": {"$ref": "Turret/Barrel", "component": "Fixture::Recorder"},
            "group": [{"$ref": "Turret"}, {"$ref": "Turret/Barrel"}]}}],
        "children": [{"name": "Barrel", "components": [{"type": "Fixture::Recorder"}]}]}})",
                                  world, registry, options);
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->scene().isTemplateStore());
    // Objects in the template store do not get their create hook, so the value is still -1. The
    // hook runs on the copies.
    EXPECT_EQ(prefab->GetComponent<Recorder>()->limitAtCreate, -1);
    prefab->GetComponent<Recorder>()->asset = outside;

    Entity* copy = world.Instantiate(*prefab);
    Entity* barrel = &copy->transform().children().at(0)->entity();
    auto* recorder = copy->GetComponent<Recorder>();
    // Both references pointed at the template's Barrel and now point at the copy's. Without the
    // fixup the copy would go on referring to objects in the template store.
    EXPECT_EQ(recorder->target.get(), barrel);
    EXPECT_EQ(recorder->peer, barrel->GetComponent<Recorder>());
    EXPECT_EQ(recorder->group, (std::vector<Ref<Entity>>{copy, barrel}));
    // Outside has no counterpart in the copy, so this reference is carried over unchanged.
    EXPECT_EQ(recorder->asset.get(), outside);
    // The target was set by the time the copy's create hook ran, as it is for objects read from a
    // scene.
    EXPECT_TRUE(recorder->targetAtCreate);
    auto* original = prefab->GetComponent<Recorder>();
    // The template must keep its own references; if the fixup changed them, later copies would
    // start from wrong ones.
    EXPECT_EQ(original->target.get(), &prefab->transform().children().at(0)->entity());
}

TEST_F(SerializeTest, TheAssetLoaderReadsDocumentsThroughTheRegistry) {
    TestSupport::TempContent content;
    content.Write("settings/probe.json", R"({"type": "Fixture::Probe", "fields": {"count": 3}})");
    content.Write("templates/turret.json", R"({"object": {"name": "Turret",
        "components": [{"type": "Fixture::Recorder", "fields": {"target": {"$ref": "Turret/Barrel"}}}],
        "children": [{"name": "Barrel"}]}})");
    content.Write("scenes/level.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "Fixture::Recorder", "fields": {"limit": 4, "asset": {"$asset": "Probe"}}}]}]})");
    content.Write("scenes/broken.json", R"({"objects": [{"name": "Hero", "layer": "top"}]})");
    // Each entry gives the key that documents and load calls use, the kind of document and its
    // path in the content folder.
    content.WriteCatalog({{"Probe", "settings", "settings/probe.json"},
                          {"Turret", "template", "templates/turret.json"},
                          {"Level", "scene", "scenes/level.json"},
                          {"Broken", "scene", "scenes/broken.json"}});
    auto& loader = world.GetSystem<AssetLoader>();
    // Set before the first load, because the loader turns JSON into objects through this reader.
    loader.SetDocumentReader(std::make_unique<RegistryDocumentReader>(registry));
    // Ticks the world until the operation leaves Loading, for at most 20 frames. One that never
    // finishes comes back as Loading and fails the caller's check instead of hanging the test.
    auto settle = [&](const OperationHandle& handle) {
        for (int i = 0; i < 20 && handle.status() == AssetStatus::Loading; ++i) {
            world.Tick(0.016f);
        }
        return handle.status();
    };
    ASSERT_EQ(settle(loader.Initialize(ContentFolder(content.content()))), AssetStatus::Succeeded);

    // The scene refers to the asset Probe, and nothing here loads that asset beforehand, so
    // loading the scene has to bring it in.
    SceneHandle level = loader.LoadSceneAsync("Level");
    ASSERT_EQ(settle(level), AssetStatus::Succeeded) << level.error();
    Entity* hero = world.Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* recorder = hero->GetComponent<Recorder>();
    EXPECT_EQ(recorder->limitAtCreate, 4);
    // The field refers to a plain Object, so a cast is needed to reach count. The 3 shows that it
    // was read from settings/probe.json.
    auto* probe = dynamic_cast<Probe*>(recorder->asset.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 3);

    AssetHandle<Entity> turret = loader.InstantiateAsync("Turret");
    ASSERT_EQ(settle(turret), AssetStatus::Succeeded) << turret.error();
    Entity* copy = turret.result();
    // This test does not call InstallInstantiateFixup, yet the copy made through the loader refers
    // to its own Barrel and not to the template's.
    EXPECT_EQ(copy->GetComponent<Recorder>()->target.get(),
              &copy->transform().children().at(0)->entity());

    // A bad document does not throw out of the loader: the handle ends as Failed and its error
    // carries the same file name and path as a DocumentError.
    SceneHandle broken = loader.LoadSceneAsync("Broken", SceneLoadMode::Additive);
    EXPECT_EQ(settle(broken), AssetStatus::Failed);
    EXPECT_NE(broken.error().find("scenes/broken.json"), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("objects[0].layer: expected an integer, found \"top\""),
              std::string::npos)
        << broken.error();
}

// Physics objects read through the engine's own types: a number that no float holds is refused
// with the file and path; finite numbers that compose beyond the float range load, and the
// physics keeps them from Box2D.
class PhysicsDocumentTest : public ::testing::Test {
  protected:
    // Registers the engine's types, such as Rigidbody2D, and not those of the test fixture.
    void SetUp() override { Reflect::Generated::platform::RegisterGeneratedTypes(registry); }
    Reflect::Registry registry;
    World world;
    ReadOptions options{"templates/ship.json", nullptr};
};

TEST_F(PhysicsDocumentTest, ATemplateBeyondTheFloatRangeIsRefusedWhenItLoads) {
    // The number is valid JSON and fits a double, but its size is above the float limit of about
    // 3.4e38. It sits in the third element of euler, hence euler[2] in the message.
    const char* document = R"({"object": {"name": "Ship", "children": [
        {"name": "Hull", "transform": {"euler": [0, 0, -1e39]},
         "components": [{"type": "Platform::Rigidbody2D"}, {"type": "Platform::BoxCollider2D"}]}]}})";
    try {
        ReadTemplate(document, world, registry, options);
        ADD_FAILURE() << "accepted";
    } catch (const DocumentError& e) {
        // Compares the whole text, so the file name, the path and the wording are all fixed here.
        EXPECT_STREQ(e.what(),
                     "templates/ship.json: object.children[0].transform.euler[2]: expected a "
                     "number that fits a float, found -1e+39");
    }
    // The world has to step normally after the refused read.
    world.Tick(0.02f);
}

TEST_F(PhysicsDocumentTest, ATemplateInstantiatedLaterStepsWithFinitePosesOnly) {
    LogCapture log;
    // Each number fits a float, so the template loads. Only combining them overflows: the scale
    // 3e38 of Ship times the position 3e38 of Hull is about 9e76, which becomes infinite as a
    // float.
    Entity* prefab = ReadTemplate(R"({"object": {"name": "Ship",
        "transform": {"scale": [3e38, 3e38, 1]},
        "children": [{"name": "Hull", "transform": {"position": [3e38, 0, 0]},
                      "components": [{"type": "Platform::Rigidbody2D"},
                                     {"type": "Platform::CircleCollider2D"}]}]}})",
                                  world, registry, options);
    ASSERT_NE(prefab, nullptr);
    // Steps while only the template exists, before there is a copy for the physics to handle.
    world.Tick(0.02f);
    Entity* copy = world.Instantiate(*prefab);
    for (int i = 0; i < 5; ++i) {
        world.Tick(0.02f);
    }
    // The physics notices the pose while stepping, leaves the body where it is and names the
    // object in the log.
    EXPECT_TRUE(
        log.Contains("physics: the world pose of 'Hull' is not finite; its body stays "
                     "where it is"));
    // Removing the object and stepping once more checks that a body whose pose was refused can
    // also be taken down.
    world.DestroyImmediate(copy);
    world.Tick(0.02f);
}

}  // namespace
}  // namespace Platform::Serialize
