/*
 * Builds a small battle in code for gameplay tests: real physics, a content folder of JSON
 * templates, the demo's tables and the scene objects that refer to them. SetUp writes the
 * templates and the catalogue, starts the loader, reads the tables into config and only then
 * creates the scene. Names must agree along the way: a monster's modelid is a key in enemyList,
 * and the reference stored there carries the last string of the matching catalogue entry. Tests
 * then call Spawn to get an enemy and Tick to advance time in steps of 0.02 s.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/func/object_collector_asset.h"
#include "common/global_objects/global_objects.h"
#include "common/object_pool/pool_extensions.h"
#include "common/resource/assets_reference_collector.h"
#include "common/utils/camera_view.h"
#include "config/loader/config.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/live.h"
#include "gameplay/enemy/sprite.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "gameplay/stage/wall.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/content_folder.h"
#include "platform/assets/text_asset.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/reflect/registry.h"
#include "platform/serialize/registry_document_reader.h"
#include "reflect/gameplay/register.h"
#include "support/temp_content.h"

namespace BattleTest {

// The physics layer of enemy bodies in the test battle.
inline constexpr int kEnemyLayer = 8;

// Monster records of the test battle: 1 plain, 2 fire-resistant (0.5), 3 resident, 4 whose
// template the battle lacks.
inline const char* kMonsters = R"([
  {"id": 1, "name": "Plain", "type": 0, "modelid": "enemy_plain", "isResident": false,
   "hp": 40, "speed": 150, "atk": 5, "fired": 0, "iced": 0, "elecd": 0, "mass": 1,
   "dropitem": [], "sp": 7, "bufflist": [], "aniSpeed": 1.0, "EmitInterval": 0, "emitNum": 0,
   "keywords": []},
  {"id": 2, "name": "Fireproof", "type": 1, "modelid": "enemy_plain", "isResident": false,
   "hp": 100, "speed": 100, "atk": 5, "fired": 50, "iced": -20, "elecd": 150, "mass": 1,
   "dropitem": [], "sp": 0, "bufflist": [], "aniSpeed": 1.0, "EmitInterval": 0, "emitNum": 0,
   "keywords": []},
  {"id": 3, "name": "Resident", "type": 0, "modelid": "enemy_plain", "isResident": true,
   "hp": 40, "speed": 100, "atk": 5, "fired": 0, "iced": 0, "elecd": 0, "mass": 1,
   "dropitem": [], "sp": 0, "bufflist": [], "aniSpeed": 1.0, "EmitInterval": 0, "emitNum": 0,
   "keywords": []},
  {"id": 4, "name": "Unmodelled", "type": 0, "modelid": "enemy_none", "isResident": false,
   "hp": 40, "speed": 100, "atk": 5, "fired": 0, "iced": 0, "elecd": 0, "mass": 1,
   "dropitem": [], "sp": 0, "bufflist": [], "aniSpeed": 1.0, "EmitInterval": 0, "emitNum": 0,
   "keywords": []}
])";

// The test enemy's template: body, bulk collider, event hub, anchors, chaser and the sprite
// enemy, with an avatar child and its hit collider; `spriteFields` and `children` add to the
// sprite's fields and the children (each starting with a comma).
inline std::string EnemyTemplate(const std::string& spriteFields = "",
                                 const std::string& children = "") {
    // The raw string is cut in two places: spriteFields lands inside the sprite's fields object
    // after transformAvatar, and children inside the children array after Avatar. Layer 8 is
    // written out here and must stay equal to kEnemyLayer; the avatar's layer 9 is the one SetUp
    // uses in its collision rules.
    return R"({ "object": {
  "name": "Plain", "layer": 8,
  "components": [
    { "type": "Platform::Rigidbody2D" },
    { "type": "Platform::CircleCollider2D" },
    { "type": "Common::Event::EventTarget" },
    { "type": "GamePlay::Func::AvatarPos" },
    { "type": "GamePlay::Func::MoveToTarget" },
    { "type": "Quorvel::Enemy::Sprite",
      "fields": { "colliderAvatar": { "$ref": "Plain/Avatar",
                                      "component": "Platform::CircleCollider2D" },
                  "transformAvatar": { "$ref": "Plain/Avatar" })" +
           spriteFields + R"( } }
  ],
  "children": [ { "name": "Avatar", "layer": 9,
                  "components": [ { "type": "Platform::CircleCollider2D" } ] })" +
           children + R"( ] } })";
}

inline const char* kGemTemplate = R"({ "object": { "name": "Gem" } })";
inline const char* kGoldTemplate = R"({ "object": { "name": "Gold" } })";
// The collector offers the label under the key "text". The $ref path starts with the object's own
// name, so renaming the object or its child means changing the path as well.
inline const char* kGetGoldTemplate = R"({ "object": {
  "name": "getGold",
  "components": [ { "type": "Common::Func::ObjectCollector",
    "fields": { "objs": [ { "key": "text",
      "obj": { "$ref": "getGold/Text", "component": "Platform::UI::Label" } } ] } } ],
  "children": [ { "name": "Text", "components": [ { "type": "Platform::UI::Label" } ] } ] } })";

// Reads in binary mode, so line ends stay as they are in the file. A file that cannot be opened
// gives an empty string and no error.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A battle scene built in code on real physics and a content folder of templates: camera
// (view 20 x 10), wall (100 x 100 at the origin), GlobalObjects, Res, the hero at (0, 0),
// the hub and the generator, in the battle's creation order. Tables: the demo's, with the
// monsters above.
class BattleWorld : public ::testing::Test {
  protected:
    // A derived fixture that overrides this must call it first, since the world's content, tables
    // and scene pointers are filled here.
    void SetUp() override {
        // A fixed seed gives every test the same sequence of random numbers, whatever ran before
        // it.
        Platform::Random::Instance().Seed(7);
        // The pools are reached through a static call and not through the world, so they are
        // emptied before this test's objects come into being.
        Common::ObjectPool::PoolExtensions::ClearAll();
        // The types must be registered before the loader reads a template, because the templates
        // name their components by type.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(registry);
        content.Write("templates/enemy.json", EnemyTemplate());
        content.Write("templates/gem.json", kGemTemplate);
        content.Write("templates/gold.json", kGoldTemplate);
        content.Write("templates/get_gold.json", kGetGoldTemplate);
        std::vector<TestSupport::TempContent::Entry> entries = {
            {"EnemyPlain", "template", "templates/enemy.json", {}, "", "enemy-plain"},
            {"Gem", "template", "templates/gem.json", {}, "", "item-gem"},
            {"Gold", "template", "templates/gold.json", {}, "", "item-gold"},
            {"GetGold", "template", "templates/get_gold.json"}};
        // Runs after the standard entries are listed and before the catalogue is written, so what
        // a derived fixture appends is catalogued too.
        AddContent(entries);
        content.WriteCatalog(entries);
        // The reader needs the filled registry and is handed over before Initialize opens the
        // content folder.
        loader.SetDocumentReader(
            std::make_unique<Platform::Serialize::RegistryDocumentReader>(registry));
        loader.Initialize(Platform::ContentFolder(content.content()));
        Tick(2);
        LoadTables();
        // A screen twice as wide as high, with the camera's half height of 5, gives the view of 20
        // x 10.
        world.GetSystem<Platform::Screen>().SetSize(2000, 1000);
        Common::Utils::ResetScreenRect();
        // Enemy bodies pass through the avatars' hit colliders, and avatars through each other.
        // Collisions between two enemy bodies are left as they were.
        physics().SetLayerCollision(kEnemyLayer, 9, false);
        physics().SetLayerCollision(9, 9, false);
        BuildScene();
    }

    // The screen rectangle lives outside the fixture, so it is reset here to keep this test's 2000
    // x 1000 screen from reaching the next test.
    void TearDown() override { Common::Utils::ResetScreenRect(); }

    // Lets a derived fixture write more files and catalogue entries before the loader starts.
    virtual void AddContent(std::vector<TestSupport::TempContent::Entry>& entries) {
        (void)entries;
    }

    // Every cfg_*.json of the demo as a text asset, cfg_monster replaced by kMonsters and any
    // table named in tableOverrides by its text there.
    void LoadTables() {
        std::filesystem::path folder =
            std::filesystem::path(QUORVEL_SOURCE_DIR) / "content/demo/tables";
        // The loop walks the files of the demo, so an override whose name matches no file there
        // has no effect. The iterator throws if the folder is missing.
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            std::string name = file.path().stem().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "cfg_monster" passes, "my_cfg_monster" does not.
            if (file.path().extension() != ".json" || name.rfind("cfg_", 0) != 0) {
                continue;
            }
            // An override wins over everything, even over kMonsters for cfg_monster.
            auto replaced = tableOverrides.find(name);
            std::string text = replaced != tableOverrides.end() ? replaced->second
                               : name == "cfg_monster"          ? kMonsters
                                                                : ReadFile(file.path());
            // Each asset has its own allocation, so the pointers kept in config stay valid while
            // the vector grows.
            tableTexts.push_back(std::make_unique<Platform::TextAsset>(name, text));
            config.jsonAssets.emplace_back(tableTexts.back().get());
        }
    }

    // The guid has to equal the last string of a catalogue entry, such as "enemy-plain".
    std::shared_ptr<Platform::AssetReference> Reference(const std::string& guid) {
        return std::make_shared<Platform::AssetReference>(guid);
    }

    void BuildScene() {
        // The key with the underscore is the modelid in kMonsters; the hyphenated string is the
        // catalogue's. No "enemy_none" is added, which is what leaves monster 4 without a
        // template.
        enemyList.assets.AddItem("enemy_plain", Reference("enemy-plain"));
        enemyList.assets.OnAfterLoad();
        itemList.assets.AddItem("item_gem", Reference("item-gem"));
        itemList.assets.AddItem("item_gold", Reference("item-gold"));
        itemList.assets.OnAfterLoad();
        // Names form a path from here on: GlobalObjects holds "assets" and "settings", and these
        // hold the lists and config under the names given here.
        assets.objs = {{"enemies", Platform::Ref<Platform::Object>(&enemyList)},
                       {"items", Platform::Ref<Platform::Object>(&itemList)},
                       {"audios", Platform::Ref<Platform::Object>(&audios)}};
        assets.OnAfterLoad();
        audios.OnAfterLoad();
        settings.objs = {{"config", Platform::Ref<Platform::Object>(&config)}};
        settings.OnAfterLoad();

        Platform::Entity* cameraObject = world.CreateEntity("Main Camera");
        cameraObject->setTag(Platform::Camera::kMainTag);
        camera = cameraObject->AddComponent<Platform::Camera>(
            [](Platform::Camera& c) { c.orthographicSize = 5; });
        wallObject = world.CreateEntity("Wall");
        wall = wallObject->AddComponent<Quorvel::Func::Wall>([](Quorvel::Func::Wall& w) {
            w.rect = Platform::Rect{0, 0, 100, 100};
        });
        // Created before Res, Env and the generator, so the tables and asset lists are in place
        // when those components are added.
        world.CreateEntity("Global")->AddComponent<GamePlay::Func::GlobalObjects>(
            [this](GamePlay::Func::GlobalObjects& g) {
                g.cols.AddItem("settings",
                               Platform::Ref<Common::Func::ObjectCollectorAsset>(&settings));
                g.cols.AddItem("assets",
                               Platform::Ref<Common::Func::ObjectCollectorAsset>(&assets));
                g.cols.OnAfterLoad();
            });
        res = world.CreateEntity("Res")->AddComponent<Quorvel::Res>();
        player = world.CreateEntity("Hero");
        objLayer = world.CreateEntity("ObjLayer");
        env = world.CreateEntity("Env")->AddComponent<Quorvel::Env>([this](Quorvel::Env& e) {
            e.wall = Platform::Ref<Quorvel::Func::Wall>(wall);
            e.player = Platform::Ref<Platform::Entity>(player);
            e.objLayer = Platform::Ref<Platform::Entity>(objLayer);
            // The mask takes the layer's bit, not its number.
            e.enmeyBulkMask = Platform::LayerBit(kEnemyLayer);
        });
        generator = world.CreateEntity("Generator")->AddComponent<Quorvel::Enemy::Generator>();
        // Env is created before the generator, so this link cannot be set in Env's initializer and
        // is filled in afterwards.
        env->enemiesGenerator = Platform::Ref<Quorvel::Enemy::Generator>(generator);
    }

    Platform::PhysicsSystem2D& physics() { return world.GetSystem<Platform::PhysicsSystem2D>(); }

    // Ticks frames of one fixed step each (0.02 s).
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.02f);
        }
    }

    // Spawns one enemy of `id` at `pos` and ticks until it arrives.
    Quorvel::Enemy::Live* Spawn(int id, glm::vec2 pos, int limit = -1) {
        // Spawning is asynchronous, so the result is polled for up to 20 frames (0.4 s). The
        // return is null if the task is still open or has failed, and also if the result is empty
        // or is not a Live.
        Platform::Task<Platform::Ref<Quorvel::Enemy::Base>> task =
            generator->SpawnEnemy(id, pos, false, limit);
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) {
            Tick();
        }
        // Both states are ruled out before result() is read.
        if (!task.IsCompleted() || task.IsFaulted()) {
            return nullptr;
        }
        return dynamic_cast<Quorvel::Enemy::Live*>(task.result().get());
    }

    // Table texts that replace the demo's, by table name; set before SetUp.
    std::map<std::string, std::string> tableOverrides;
    // Declared before world, so it is built earlier and destroyed later, and is there for messages
    // logged while the world starts or shuts down.
    Platform::LogCapture log;
    Platform::World world;
    // A reference into world, which therefore has to be declared above it.
    Platform::AssetLoader& loader = world.GetSystem<Platform::AssetLoader>();
    Platform::Reflect::Registry registry;
    TestSupport::TempContent content;
    // Owns the text assets that config.jsonAssets points to; being declared before config, it
    // outlives it.
    std::vector<std::unique_ptr<Platform::TextAsset>> tableTexts;
    GamePlay::Setting::Config config;
    Common::Resource::AssetsReferenceCollector enemyList;
    Common::Resource::AssetsReferenceCollector itemList;
    Common::Func::ObjectCollectorAsset audios;
    Common::Func::ObjectCollectorAsset assets;
    Common::Func::ObjectCollectorAsset settings;
    // This pointer and the scene pointers below do not own anything: the world holds the objects,
    // and BuildScene fills the pointers in.
    Platform::Camera* camera = nullptr;
    Platform::Entity* wallObject = nullptr;
    Quorvel::Func::Wall* wall = nullptr;
    Quorvel::Res* res = nullptr;
    Platform::Entity* player = nullptr;
    Platform::Entity* objLayer = nullptr;
    Quorvel::Env* env = nullptr;
    Quorvel::Enemy::Generator* generator = nullptr;
};

}  // namespace BattleTest
