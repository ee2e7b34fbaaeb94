/*
 * Ties the bullet's recovery to a named event: one delegate is built at creation, added to the hub
 * on enable and taken off on disable.
 */
#include "gameplay/skill/func/bullet/recover_by_event.h"

#include "gameplay/skill/bullet.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void RecoverByEvent::OnCreate() {
    Base::OnCreate();
    eventTarget = Platform::Ref<Common::Event::EventTarget>(
        entity().GetComponent<Common::Event::EventTarget>());
    onEvent_ = Platform::Function<void(Platform::Value)>([this](Platform::Value) {
        if (Skill::Bullet* owner = bullet.get()) {
            owner->Recover();
        }
    });
}

void RecoverByEvent::OnEnable() {
    Base::OnEnable();
    Common::Event::EventTarget* hub = eventTarget.get();
    if (hub && !eventName.empty()) {
        // The name is copied because eventName is public and may change while enabled; OnDisable
        // must remove the delegate from the event it was added to.
        listened_ = eventName;
        hub->evt[listened_]->AddListener(onEvent_);
    }
}

void RecoverByEvent::OnDisable() {
    Base::OnDisable();
    Common::Event::EventTarget* hub = eventTarget.get();
    if (hub && !listened_.empty()) {
        hub->evt[listened_]->RemoveListener(onEvent_);
    }
    // Clearing makes a second disable, or one after an enable with an empty name, remove nothing.
    listened_.clear();
}

}  // namespace Quorvel::Skill::Func::Bullet
