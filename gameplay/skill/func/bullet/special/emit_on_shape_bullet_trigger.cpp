/*
 * Turns touches of bullets with a given shape into an emit followed by an event on this object.
 * OnCreate looks up the optional neighbours once, and OnTouch uses whichever of them were found.
 */
#include "gameplay/skill/func/bullet/special/emit_on_shape_bullet_trigger.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EmitOnShapeBulletTrigger::OnCreate() {
    Base::OnCreate();
    emitPos = Platform::Ref<EmitPos>(entity().GetComponent<EmitPos>());
    eventTarget = Platform::Ref<Common::Event::EventTarget>(
        entity().GetComponent<Common::Event::EventTarget>());
    triggerByBullet = touch_.Subscribe(
        *this, BulletTouch::Handler::Bind(this, &EmitOnShapeBulletTrigger::OnTouch),
        "EmitOnShapeBulletTrigger");
}

void EmitOnShapeBulletTrigger::OnDestroy() {
    touch_.Unsubscribe();
}

void EmitOnShapeBulletTrigger::OnTouch(Platform::Collider2D& other) {
    BulletCollector* collector = OtherBullet(other);
    // An emitter without an id ends here, before bulletCol changes or a chance is rolled.
    if (!collector || !emitter.emitterId) {
        return;
    }
    bulletCol = Platform::Ref<BulletCollector>(collector);
    // The shape comes first, so a touch of another shape makes no roll.
    if (ShapeOf(collector->bullet->id()) != shape || chance.skip()) {
        return;
    }
    Platform::Entity& from = emitPos ? entity() : collector->entity();
    EmitAndNote(emitter, &from);
    // The event follows the emit, so its listeners run after EmitAndNote has returned. A missing
    // target skips the event but not the emit.
    if (Common::Event::EventTarget* target = eventTarget.get()) {
        target->Trigger("BulletSelfEmit");
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
