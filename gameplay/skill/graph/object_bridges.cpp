/*
 * Links callbacks of single game objects to custom events for graphs. In most bridges, Init passes
 * the source object, an accessor for its callback and a small raising function to detail::Listen;
 * the two emitter bridges use detail::Chain instead. The raising function decides which arguments
 * the graph sees. OnInstertGround also clears the callbacks it takes over, and OnTriggersEnter
 * adds and removes its handler itself.
 */
#include "gameplay/skill/graph/object_bridges.h"

#include "common/animation/sequence_play.h"
#include "gameplay/enemy/live.h"
#include "gameplay/move/move_insert_ground.h"
#include "gameplay/move/smooth_move_to_target.h"
#include "gameplay/player/get_damage.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/graph/bridge_links.h"
#include "gameplay/skill/graph/item.h"
#include "gameplay/stage/region.h"

namespace Quorvel::SkillGraph::Func {

namespace {

using Common::GraphFunc::EventBase;
using ColliderRef = Platform::Ref<Platform::Collider2D>;

void RaiseOwn(EventBase& bridge) {
    bridge.Trigger({});
}

// The collider becomes the event's single argument, wrapped as a reference value. Both the region
// bridges and OnTriggersEnter come through here, so their graphs read it the same way.
void RaiseCollider(EventBase& bridge, ColliderRef col) {
    bridge.Trigger({Platform::Value(col)});
}

// Raises the bridge's own event with no arguments at each call of the plain callback that
// `access` finds on `source`.
template <class Source, class Access>
void ListenPlain(EventBase& bridge, Source* source, Access access) {
    detail::Listen<void()>(bridge, source, access, [](EventBase& b) { RaiseOwn(b); });
}

// Like ListenPlain, but for callbacks that pass a collider. The accessor has to return a
// reference, so that the source's own callback is the one subscribed to.
template <class Source, class Access>
void ListenCollider(EventBase& bridge, Source* source, Access access) {
    detail::Listen<void(ColliderRef)>(bridge, source, access, &RaiseCollider);
}

}  // namespace

void OnEmitterExcute::Init() {
    detail::Chain(
        *this, emitter.get(), [](Skill::Emitter & e) -> auto& { return e.excute; });
}

void OnEmitterInit::Init() {
    detail::Chain(
        *this, emitter.get(), [](Skill::Emitter & e) -> auto& { return e.onInit; });
}

void OnEnemyDead::Init() {
    ListenPlain(
        *this, enemy.get(), [](Enemy::Live & e) -> auto& { return e.OnDead; });
}

void OnEnemyImmobilize::Init() {
    detail::Listen<void(bool)>(
        *this, enemy.get(), [](Enemy::Live & e) -> auto& { return e.OnImmobilize; },
        [](EventBase& b, bool held) { b.Trigger({Platform::Value(held)}); });
}

void OnEnemyInit::Init() {
    detail::Listen<void(int)>(
        *this, enemy.get(), [](Enemy::Live & e) -> auto& { return e.OnInit; },
        [](EventBase& b, int id) { b.Trigger({Platform::Value(id)}); });
}

void OnEnterRegion::Init() {
    ListenCollider(
        *this, region.get(), [](GamePlay::Func::Region & r) -> auto& { return r.OnEnterRegion; });
}

void OnLeaveRegion::Init() {
    ListenCollider(
        *this, region.get(), [](GamePlay::Func::Region & r) -> auto& { return r.OnLeaveRegion; });
}

void OnTravalRegion::Init() {
    // The travel callback sits on the region's iterator, not on the region itself as the enter and
    // leave callbacks do.
    ListenCollider(
        *this, region.get(),
        [](GamePlay::Func::Region & r) -> auto& { return r.iterator.OnTravalRegion; });
}

void OnGetDamage::Init() {
    // The int is converted before it is raised, so a damage of 7 reaches the graph as the float
    // 7.0; a graph reading this argument must expect a float.
    detail::Listen<void(int)>(
        *this, getDamage.get(), [](Player::GetDamage & g) -> auto& { return g.OnDamage; },
        [](EventBase& b, int damage) { b.Trigger({Platform::Value(static_cast<float>(damage))}); });
}

void OnInstertGround::Init() {
    GamePlay::Func::MoveInsertGround* mover = moveInsertGround.get();
    // Tested here because the callbacks are cleared through this pointer before Listen is reached;
    // the other bridges pass their source on without touching it.
    if (!mover) {
        return;
    }
    // The bridge owns both callbacks: whatever was there before is replaced.
    mover->OnInserting = nullptr;
    // Both callbacks are emptied before the first Listen. Clearing either one after its Listen
    // would wipe the subscription just made.
    mover->OnInserted = nullptr;
    detail::Listen<void()>(
        *this, mover, [](GamePlay::Func::MoveInsertGround & m) -> auto& { return m.OnInserting; },
        [](EventBase& b) { b.Trigger("OnInserting", {}); });
    detail::Listen<void()>(
        *this, mover, [](GamePlay::Func::MoveInsertGround & m) -> auto& { return m.OnInserted; },
        [](EventBase& b) { b.Trigger("OnInserted", {}); });
}

void OnItemTouch::Init() {
    ListenPlain(
        *this, item.get(), [](Item & i) -> auto& { return i.OnTouch; });
}

void OnSequenceAniEnd::Init() {
    ListenPlain(
        *this, sequencePlay.get(),
        [](Common::Animation::SequencePlay & s) -> auto& { return s.OnEnd; });
}

void OnSmoothMoveEnd::Init() {
    ListenPlain(
        *this, smoothMoveToTarget.get(),
        [](GamePlay::Func::SmoothMoveToTarget & s) -> auto& { return s.OnMoveEnd; });
}

void OnTriggersEnter::Init() {
    // The handler holds a reference and looks it up at every contact, so a contact that arrives
    // after the bridge is gone raises nothing.
    Platform::Ref<EventBase> self(this);
    // The relays pass a plain Collider2D&, so the handler wraps it in a reference before using
    // RaiseCollider.
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler handler(
        [self](Platform::Collider2D& col) {
            if (EventBase* live = self.get()) {
                RaiseCollider(*live, ColliderRef(&col));
            }
        });
    triggers.Add(handler);
    // The release step keeps a copy of the handler, so that Remove is given the same one that Add
    // received.
    OnRelease([this, handler] { triggers.Remove(handler); });
}

}  // namespace Quorvel::SkillGraph::Func
