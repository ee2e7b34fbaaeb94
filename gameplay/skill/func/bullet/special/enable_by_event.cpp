/*
 * Hears two lists of event names on its own object and sets the enabled state of a configured
 * group of components. OnCreate registers one shared handler per list, and both handlers end in
 * Switch, which differs only by its flag.
 */
#include "gameplay/skill/func/bullet/special/enable_by_event.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EnableByEvent::OnCreate() {
    eventTarget = entity().GetComponent<Common::Event::EventTarget>();
    Common::Event::EventTarget* hub = eventTarget.get();
    if (!hub) {
        Platform::Log::WarningF(
            "EnableByEvent on '{}': the object has no Common::Event::EventTarget to hear its "
            "names on, so it never switches; add one next to it",
            entity().name());
        return;
    }
    const auto enable = Guarded(this, &EnableByEvent::OnEnableEvent);
    const auto disable = Guarded(this, &EnableByEvent::OnDisableEvent);
    // A reverse walk: for the names A, B, C the handler is added to C, then B, then A. An empty
    // list adds nothing.
    for (auto it = enableEventNames.rbegin(); it != enableEventNames.rend(); ++it) {
        hub->evt.Get(*it)->AddListener(enable);
    }
    for (auto it = disableEventNames.rbegin(); it != disableEventNames.rend(); ++it) {
        hub->evt.Get(*it)->AddListener(disable);
    }
}

void EnableByEvent::OnEnableEvent(Platform::Value arg) {
    (void)arg;
    Switch(true);
}

void EnableByEvent::OnDisableEvent(Platform::Value arg) {
    (void)arg;
    Switch(false);
}

// Applies one state to the whole group. The statistic is noted once per event heard, even when the
// group is empty.
void EnableByEvent::Switch(bool on) {
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    // Enable and disable hooks may change `comps` or destroy this component.
    const std::vector<Platform::Ref<Platform::Component>> targets = comps;
    // The loop reads only locals and the argument, so it needs no member of this component once a
    // hook has run.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // Each reference is tested at its own turn, because an earlier hook may have removed the
        // component it points to.
        if (Platform::Component* component = it->get()) {
            component->setEnabled(on);
        }
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
