#pragma once

#include <cstdint>

#include "gameplay/item/ground_item.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"
#include "platform/render/sprite_renderer.h"

namespace Quorvel {
class Env;
class Res;
}  // namespace Quorvel

namespace Quorvel::Item {

// A dropped pick-up: Env.SpawnItem starts its life with Init; a touch by the hero raises
// GameEvent.PlayerGetItem with the id and the position, then returns the object to its pool.
// While it lies on the ground it is in Env::items and, tagged "QuorvelGem", counted in
// Env::gems. Needs Env and Res when it is created.
class Item : public GroundItem {
  public:
    // The item-table id, set by Init.
    int _id = 0;
    // The amount the drop carries, set by Init; read by the script layer.
    int num = 0;
    // Invoked at the end of every Init.
    Platform::Delegate<void()> OnInit;
    // Receives the item's icon.
    Platform::Ref<Platform::SpriteRenderer> spRender;
    // What pick-up triggers touch: on from Init until Remove.
    Platform::Ref<Platform::Collider2D> col;
    // The hub and the resources, taken when the component is created.
    Platform::Ref<Env> env;
    Platform::Ref<Res> res;
    // What a touch runs before the item goes back to its pool; starts as TriggerGameEvent.
    Platform::Delegate<void()> TriggerEvent;

    int id() const override { return _id; }
    // Starts a life: stores id and num, sets the icon, joins Env::items, enables `col`, counts
    // a gem, then invokes OnInit.
    void Init(int id, int num) override;
    // Runs TriggerEvent, then Remove. Only the first touch of a life counts: a second trigger
    // touching the item in the same step, or a touch after Remove, does nothing.
    void Touch() override;
    // Ends the life without a pick-up: disables `col`, leaves Env::items, uncounts a gem and
    // returns the object to its pool. Nothing outside a life.
    void Remove() override;
    // Raises PlayerGetItem with the id and the world position, when the hub exists.
    void TriggerGameEvent();
    // Whether the item is between Init and Remove.
    bool inLife() const { return inLife_; }

    void OnCreate() override;
    void OnDestroy() override;

  private:
    bool isGem() const;

    bool inLife_ = false;
    bool touched_ = false;
};

}  // namespace Quorvel::Item
