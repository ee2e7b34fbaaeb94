/*
 * Keeps an accelerating mover supplied with targets. OnCreate fills a table with one action per
 * mode; enabling the component hooks Next to the mover's OnReach and calls it once, and from then
 * on each OnReach leads to the next choice. The actions share Steer, which sets how the mover
 * travels, and then write its target.
 */
#include "gameplay/skill/func/bullet/acc_move_next.h"

#include "gameplay/enemy/searching.h"
#include "gameplay/hub/env.h"
#include "platform/core/bind_while_alive.h"

namespace Quorvel::Skill::Func::Bullet {

void AccMoveNext::OnCreate() {
    Env* hub = Env::ins();
    env = Platform::Ref<Env>(hub);
    accMove =
        Platform::Ref<GamePlay::Func::AccMove>(entity().GetComponent<GamePlay::Func::AccMove>());
    player = hub ? hub->player : Platform::Ref<Platform::Entity>();
    aroundIndex = Common::Func::LoopCount(hub ? static_cast<int>(hub->aroundPoints.size()) : 0);
    // A script may keep a copy of an action (or of accMove's OnReach, which holds next_):
    // once the component is destroyed it does nothing.
    funcs[Mode::Random] = Platform::BindWhileAlive<void()>(this, &AccMoveNext::NextRandom);
    funcs[Mode::Player] = Platform::BindWhileAlive<void()>(this, &AccMoveNext::NextPlayer);
    funcs[Mode::Around] = Platform::BindWhileAlive<void()>(this, &AccMoveNext::NextAround);
    next_ = Platform::BindWhileAlive<void()>(this, &AccMoveNext::Next);
}

void AccMoveNext::OnEnable() {
    if (GamePlay::Func::AccMove* mover = accMove.get()) {
        mover->OnReach.Add(next_);
    }
    // Called directly, since without a first target the mover might have nothing to reach and
    // OnReach would not start the chain.
    Next();
}

void AccMoveNext::OnDisable() {
    if (GamePlay::Func::AccMove* mover = accMove.get()) {
        mover->OnReach.Remove(next_);
    }
}

void AccMoveNext::Next() {
    funcs.Invoke();
}

// Drag and range are written on every choice, so a change of mode takes full effect with the next
// target. Returns null when the object has no mover.
GamePlay::Func::AccMove* AccMoveNext::Steer(float drag, float checkRange) {
    GamePlay::Func::AccMove* mover = accMove.get();
    if (mover) {
        mover->drag = drag;
        mover->checkRange = checkRange;
    }
    return mover;
}

void AccMoveNext::NextRandom() {
    if (GamePlay::Func::AccMove* mover = Steer(0.1f, 1)) {
        Env* hub = env.get();
        ::Quorvel::Enemy::Searching* search = hub ? hub->searching.get() : nullptr;
        Platform::Entity* enemy = search ? search->GetRandomOne() : nullptr;
        // Falls back to the player when the hub, the search or an enemy is missing, so the mover
        // is not left on its old target.
        mover->target = enemy ? Platform::Ref<Platform::Entity>(enemy) : player;
    }
}

void AccMoveNext::NextPlayer() {
    if (GamePlay::Func::AccMove* mover = Steer(1, 1.5f)) {
        mover->target = player;
    }
}

void AccMoveNext::NextAround() {
    GamePlay::Func::AccMove* mover = Steer(1, 2);
    Env* hub = env.get();
    // An empty ring must stop here, before its size becomes the wrap length and an element is
    // read. The mover then keeps its old target, though Steer has already changed its drag and
    // range.
    if (!mover || !hub || hub->aroundPoints.empty()) {
        return;
    }
    // The ring may have changed since the component was made: wrap at its current size.
    aroundIndex.length = static_cast<int>(hub->aroundPoints.size());
    ++aroundIndex;
    mover->target = hub->aroundPoints[static_cast<size_t>(static_cast<int>(aroundIndex))];
}

}  // namespace Quorvel::Skill::Func::Bullet
