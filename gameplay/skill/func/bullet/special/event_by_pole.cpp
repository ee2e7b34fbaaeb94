/*
 * Subscribes two delegates to a pole at creation and replays each of its signals as a list of
 * named events through Fire. The delegates and the pole are kept as members so that OnDestroy can
 * undo the subscription.
 */
#include "gameplay/skill/func/bullet/special/event_by_pole.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EventByPole::OnCreate() {
    poleCollector =
        Platform::Ref<Pole::PoleCollector>(entity().GetComponent<Pole::PoleCollector>());
    eventTarget = Platform::Ref<Common::Event::EventTarget>(
        entity().GetComponent<Common::Event::EventTarget>());
    Pole::PoleCollector* collector = poleCollector.get();
    Pole::Pole* pole = collector ? collector->pole.get() : nullptr;
    if (!pole) {
        return;
    }
    // Kept apart from the collector, so removal goes to the pole that was subscribed to even if
    // the collector later names another.
    pole_ = Platform::Ref<Pole::Pole>(pole);
    // The delegate captures this, so it must be removed before the component is gone.
    onConnect_ = [this] { Fire(connectEvents); };
    onDisconnect_ = [this] { Fire(disconnectEvents); };
    pole->OnConnect.Add(onConnect_);
    pole->OnDisconnect.Add(onDisconnect_);
}

void EventByPole::Fire(const std::vector<std::string>& names) const {
    Common::Event::EventTarget* target = eventTarget.get();
    if (!target) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Event);
    // A listener may change the lists; walk a copy.
    std::vector<std::string> fired = names;
    // The index is unsigned, so it is tested before it drops: two names give 1, then 0, and an
    // empty list ends at once.
    for (size_t i = fired.size(); i-- > 0;) {
        target->Trigger(fired[i]);
    }
}

void EventByPole::OnDestroy() {
    // Empty when no pole was found at creation, in which case nothing was added.
    if (Pole::Pole* pole = pole_.get()) {
        pole->OnConnect.Remove(onConnect_);
        pole->OnDisconnect.Remove(onDisconnect_);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
