#pragma once

#include <string>
#include <vector>

#include "battle_world.h"
#include "gameplay/item/attractable_item.h"
#include "gameplay/item/attractor.h"
#include "gameplay/item/attractor_trigger.h"
#include "gameplay/item/item.h"
#include "gameplay/item/item_trigger.h"
#include "gameplay/move/smooth_move_to_target.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/reflect/process_registry.h"

namespace ItemTest {

// A pick-up template: a body with the pick-up collider, the item, its flight mover and its
// attractable part, and a child "Magnet" whose collider the hero's magnet finds. Gems carry
// the gem tag.
inline std::string ItemTemplate(const std::string& name, bool gem) {
    std::string tag = gem ? R"("tag": "QuorvelGem", )" : "";
    return R"({ "object": { "name": ")" + name + R"(", )" + tag + R"("components": [
    { "type": "Platform::Rigidbody2D" },
    { "type": "Platform::CircleCollider2D" },
    { "type": "GamePlay::Func::SmoothMoveToTarget", "fields": { "speed": 10 } },
    { "type": "Quorvel::Item::Item",
      "fields": { "col": { "$ref": ")" +
           name + R"(", "component": "Platform::CircleCollider2D" } } },
    { "type": "Quorvel::Item::AttractableItem",
      "fields": { "cols": [ { "$ref": ")" +
           name + R"(/Magnet", "component": "Platform::CircleCollider2D" } ] } },
    { "type": "Common::Func::ObjectCollector",
      "fields": { "objs": [ { "key": "item", "obj": { "$ref": ")" +
           name + R"(", "component": "Quorvel::Item::Item" } } ] } }
  ],
  "children": [ { "name": "Magnet", "components": [
    { "type": "Platform::CircleCollider2D" },
    { "type": "Common::Func::ObjectCollector",
      "fields": { "objs": [ { "key": "attract", "obj": { "$ref": ")" +
           name + R"(", "component": "Quorvel::Item::AttractableItem" } } ] } }
  ] } ] } })";
}

// The battle with item templates and a hero that can pick up: a dynamic body without gravity,
// the pick-up trigger collider (radius 0.5) and a child "Magnet" trigger of radius 3.
class ItemWorld : public BattleTest::BattleWorld {
  protected:
    void SetUp() override {
        // Collectors index their entries by the process registry's base chains.
        Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
            Platform::Reflect::ProcessRegistry());
        BattleWorld::SetUp();
        content.Write("templates/gem.json", ItemTemplate("Gem", true));
        content.Write("templates/gold.json", ItemTemplate("Gold", false));
        player->AddComponent<Platform::Rigidbody2D>(
            [](Platform::Rigidbody2D& body) { body.setGravityScale(0); });
        heroCollider =
            player->AddComponent<Platform::CircleCollider2D>([](Platform::CircleCollider2D& c) {
                c.setIsTrigger(true);
                c.setRadius(0.5f);
            });
        magnetObject = world.CreateEntity("Magnet");
        magnetObject->transform().SetParent(&player->transform());
        magnet = magnetObject->AddComponent<Platform::CircleCollider2D>(
            [](Platform::CircleCollider2D& c) {
                c.setIsTrigger(true);
                c.setRadius(3);
            });
        magnet->setEnabled(false);
        magnetObject->AddComponent<Quorvel::Item::AttractorTrigger>();
        env->gameEvent.PlayerGetItem.AddListener([this](int id, glm::vec3 pos) {
            picked.push_back({id, pos});
        });
        Tick();
    }

    // Drops item `id` at `pos` and ticks until it lies there.
    Quorvel::Item::Item* Drop(int id, glm::vec2 pos) {
        size_t before = env->items.size();
        env->SpawnItem(id, glm::vec3(pos, 0), 1);
        for (int i = 0; i < 20 && env->items.size() == before; ++i) {
            Tick();
        }
        if (env->items.size() == before) {
            for (const std::string& line : log.Texts()) {
                ADD_FAILURE() << line;
            }
            return nullptr;
        }
        auto* item = dynamic_cast<Quorvel::Item::Item*>(env->items.back().get());
        Shape(*item);
        return item;
    }

    // The physics settings templates do not carry: no gravity, trigger colliders.
    static void Shape(Quorvel::Item::Item& item) {
        item.entity().GetComponent<Platform::Rigidbody2D>()->setGravityScale(0);
        auto* pickUp = item.entity().GetComponent<Platform::CircleCollider2D>();
        pickUp->setIsTrigger(true);
        pickUp->setRadius(0.2f);
        auto* magnetPart =
            Attractable(&item)->cols[0]->entity().GetComponent<Platform::CircleCollider2D>();
        magnetPart->setIsTrigger(true);
        magnetPart->setRadius(0.1f);
    }

    static Quorvel::Item::AttractableItem* Attractable(Quorvel::Item::Item* item) {
        return item->entity().GetComponent<Quorvel::Item::AttractableItem>();
    }

    static bool Marked(Quorvel::Item::Item* item) {
        return static_cast<bool>(Attractable(item)->MoveToTarget->target);
    }

    struct Pick {
        int id;
        glm::vec3 pos;
    };
    std::vector<Pick> picked;
    Platform::CircleCollider2D* heroCollider = nullptr;
    Platform::Entity* magnetObject = nullptr;
    Platform::CircleCollider2D* magnet = nullptr;
};

}  // namespace ItemTest
