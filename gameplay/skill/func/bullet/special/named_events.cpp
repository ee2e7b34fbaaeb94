/*
 * Shared helpers that send a named event to an event target or a script graph and test collider
 * tags. FireNamedEvent serves whatever the collector names, while RaisePlayerGraphEvent goes to
 * the hero's object.
 */
#include "gameplay/skill/func/bullet/special/named_events.h"

#include "common/event/event_target_collector.h"
#include "gameplay/hub/env.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/graph/graph_machine.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {

bool HasEventHost(const Common::Event::EventTargetCollector& collector) {
    return collector.eventTarget || collector.flow;
}

bool FireNamedEvent(const Common::Event::EventTargetCollector& collector, std::string name) {
    // The event target takes precedence: when both are named, the graph host is not triggered.
    if (Common::Event::EventTarget* target = collector.eventTarget.get()) {
        target->Trigger(name);
        return true;
    }
    if (Platform::Entity* host = collector.flow.get()) {
        Platform::Graph::GraphMachine::Trigger(host, name, {});
        return true;
    }
    // Reached under the same condition in which HasEventHost is false.
    return false;
}

void RaisePlayerGraphEvent(const Env* env, std::string name) {
    // A missing hub and a missing hero both end as null here; the warning below tells them apart.
    Platform::Entity* player = env ? env->player.get() : nullptr;
    if (!player) {
        Platform::Log::WarningF("the player graph event '{}' has no hero to go to: {}", name,
                                env ? "Env.player is not set" : "there is no Env");
        return;
    }
    Platform::Graph::GraphMachine::Trigger(player, name, {});
}

bool HasTag(const Platform::Collider2D* collider, const char* tag) {
    return collider && collider->entity().tag() == tag;
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
