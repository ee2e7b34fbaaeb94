#pragma once

#include "common/animation/sequence_play.h"
#include "common/graph/event_base.h"
#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "gameplay/enemy/live.h"
#include "gameplay/move/move_insert_ground.h"
#include "gameplay/move/smooth_move_to_target.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/graph/item.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::SkillGraph::Func {

// Event bridges on one game object's callbacks and events. The source field is set in the
// settings; each bridge subscribes when it is created (nothing for a missing source), raises
// its object's name as the custom event with the arguments noted, and stops listening when
// destroyed.

// Each shot of `emitter` (its excute callback); no arguments.
class OnEmitterExcute : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Skill::Emitter> emitter;

  protected:
    void Init() override;
};

// The end of each Init of `emitter` (its onInit callback); no arguments.
class OnEmitterInit : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Skill::Emitter> emitter;

  protected:
    void Init() override;
};

// The death of `enemy`; no arguments.
class OnEnemyDead : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Enemy::Live> enemy;

  protected:
    void Init() override;
};

// Hold changes of `enemy`; the bool value.
class OnEnemyImmobilize : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Enemy::Live> enemy;

  protected:
    void Init() override;
};

// Each new life of `enemy`; the monster id.
class OnEnemyInit : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Enemy::Live> enemy;

  protected:
    void Init() override;
};

// Colliders entering / leaving `region`, and each collider inside at every travel tick; the
// collider.
class OnEnterRegion : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<GamePlay::Func::Region> region;

  protected:
    void Init() override;
};
class OnLeaveRegion : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<GamePlay::Func::Region> region;

  protected:
    void Init() override;
};
class OnTravalRegion : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<GamePlay::Func::Region> region;

  protected:
    void Init() override;
};

// Each damage the hero reports; the damage as a float.
class OnGetDamage : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Player::GetDamage> getDamage;

  protected:
    void Init() override;
};

// The mover's insertion: "OnInserting" when it starts, "OnInserted" when done, whatever the
// object's name. It takes the two callbacks over (a second bridge on the same mover replaces
// the first).
class OnInstertGround : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<GamePlay::Func::MoveInsertGround> moveInsertGround;

  protected:
    void Init() override;
};

// Each touch of `item`; no arguments.
class OnItemTouch : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Item> item;

  protected:
    void Init() override;
};

// The end of `sequencePlay`; no arguments.
class OnSequenceAniEnd : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Common::Animation::SequencePlay> sequencePlay;

  protected:
    void Init() override;
};

// The end of the move of `smoothMoveToTarget`; no arguments.
class OnSmoothMoveEnd : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<GamePlay::Func::SmoothMoveToTarget> smoothMoveToTarget;

  protected:
    void Init() override;
};

// Every contact of the relays in `triggers`; the collider.
class OnTriggersEnter : public Common::GraphFunc::EventBase {
  public:
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> triggers;

  protected:
    void Init() override;
};

}  // namespace Quorvel::SkillGraph::Func
