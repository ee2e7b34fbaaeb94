/*
 * Bundles steps that special components share: acting and counting together, reading state from
 * the hub, and subscribing to triggers and buff events. BulletTouch and AddBuffListener store both
 * the source and the handler they used, so stopping needs no arguments and does nothing when the
 * source is gone or was never set.
 */
#include "gameplay/skill/func/bullet/special/special_support.h"

#include "config/loader/config.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"
#include "platform/core/log.h"
#include "script_host/tool/js_tool.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EmitAndNote(EmitEx& emit, Platform::Entity* trans) {
    emit.Emit(trans);
    // Tested after the call: an emit that ends without an emitter is not counted.
    if (emit.emitter) {
        SpecialStats::ins().Note(SpecialFamily::Emit);
    }
}

void EnemyDropAndNote(const ::Quorvel::Enemy::Live& enemy) {
    // Counted before the tool is looked up, so the tally rises even without a JsTool.
    SpecialStats::ins().Note(SpecialFamily::Drop);
    if (JsTool* tool = JsTool::ins()) {
        tool->EnemyDrop(enemy.id, PositionOf(enemy));
    }
}

void DropItemAndNote(int itemId, const glm::vec3& pos) {
    Env* env = Env::ins();
    if (!env) {
        return;
    }
    env->SpawnItem(itemId, pos, 1);
    SpecialStats::ins().Note(SpecialFamily::Drop);
}

void CountAndDrop(const std::string& countKey, int recount, int itemId, const glm::vec3& pos) {
    Common::Func::Counter<std::string>* counter = BattleCounter();
    // With recount 5, counts up to 4 return here and leave the counter alone; at 5 it is cleared
    // and the item dropped.
    if (!counter || counter->CountVal(countKey) < recount) {
        return;
    }
    // Cleared ahead of the drop, so code run by the spawn does not find the old count and drop
    // again.
    counter->ClearCount(countKey);
    DropItemAndNote(itemId, pos);
}

Common::Func::Counter<std::string>* BattleCounter() {
    Env* env = Env::ins();
    // Points into the hub itself, so it is valid only as long as the hub is; fetch it again rather
    // than keeping it.
    return env ? &env->counter : nullptr;
}

bool DiedWithBuff(const ::Quorvel::Enemy::Live& enemy, const std::string& buffName) {
    // Asks dirtyBuffList, not the enemy's buff holder; without a list the answer is false.
    return enemy.dirtyBuffList && enemy.dirtyBuffList->Has(buffName);
}

std::shared_ptr<Platform::AssetReference> ItemEntry(const std::string& name) {
    Res* res = Res::ins();
    Common::Resource::AssetsReferenceCollector* items = res ? res->items.get() : nullptr;
    return items ? items->GetAsset(name) : nullptr;
}

glm::vec3 PositionOf(const Platform::Component& component) {
    return component.entity().transform().position();
}

BulletCollector* OtherBullet(Platform::Collider2D& touched) {
    auto* collector = touched.entity().GetComponent<BulletCollector>();
    // A collector whose bullet is unset counts as no bullet at all.
    return collector && collector->bullet ? collector : nullptr;
}

int ShapeOf(int bulletId) {
    return static_cast<int>(GamePlay::Setting::Config::cfg_bullet()->Get(bulletId).Skillshape());
}

Platform::Ref<TriggerByBullet> BulletTouch::Subscribe(Platform::Component& owner, Handler handler,
                                                      const char* who) {
    auto* triggers = owner.entity().GetComponent<TriggerByBullet>();
    if (!triggers) {
        Platform::Log::WarningF(
            "{}: '{}' has no TriggerByBullet, so it never notices other bullets; add one with "
            "its triggers to the bullet",
            who, owner.entity().name());
        return nullptr;
    }
    // Replaces the stored subscription without removing it, so call Unsubscribe before subscribing
    // again.
    triggers_ = Platform::Ref<TriggerByBullet>(triggers);
    handler_ = std::move(handler);
    // Adds the member, not the parameter: `handler` has been moved from, and Unsubscribe removes
    // by handler_.
    triggers->tris.Add(handler_);
    return triggers_;
}

void BulletTouch::Unsubscribe() {
    if (TriggerByBullet* triggers = triggers_.get()) {
        triggers->tris.Remove(handler_);
    }
    // Cleared so that a second call does nothing.
    triggers_ = nullptr;
}

void AddBuffListener::Listen(Skill::Bullet& bullet, int buffId, Handler handler) {
    // Comes first because the three members overwritten below are what Stop needs to find the
    // former listener, which would otherwise stay on its bullet.
    Stop();
    bullet_ = Platform::Ref<Skill::Bullet>(&bullet);
    buffId_ = buffId;
    handler_ = std::move(handler);
    bullet.addBuffEvents[buffId]->AddListener(handler_);
}

void AddBuffListener::Stop() {
    if (Skill::Bullet* owner = bullet_.get()) {
        // Uses the id stored by Listen, since the listener sits on that one buff's event.
        owner->addBuffEvents[buffId_]->RemoveListener(handler_);
    }
    bullet_ = nullptr;
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
