#pragma once

#include "common/collections/map.h"
#include "common/func/enum_funcs.h"
#include "common/trans/set_position.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace GamePlay::Func {

// Spreads its child slots evenly in a ring: slot i turns to -i x q degrees about `asix`, q being
// 360 / the number of slots in whole degrees. It holds no list: the slots are its children,
// and every change spreads all of them again.
class RotateContent : public Platform::Component {
  public:
    // One slot: "sub" turns in the ring, "point" (its child) stands `radius` out on its y axis.
    struct Obj {
        Platform::Ref<Platform::Entity> sub;
        Platform::Ref<Platform::Entity> point;
    };
    // Turns a transform to an angle (degrees) on one axis over a duration (seconds).
    using RotateAction = Platform::Function<void(Platform::Transform*, float, float)>;

    // How far each slot's point stands from the centre, world units (settings).
    float radius = 0;
    // The axis the slots are spread about.
    Common::Func::ENUM_ASIX asix = Common::Func::ENUM_ASIX::Z;
    // Per axis, filled when created: kill the transform's tweens, then tween its local rotation
    // the shortest way to the angle on that axis, the other two at 0.
    Common::Collections::Map<Common::Func::ENUM_ASIX, RotateAction> rotateFunc;

    // Adds a slot ("sub" with its "point") at this object's origin, activates this object,
    // moves the point out to `radius` over 0.5 s and spreads the slots.
    Obj Add();
    // Destroys the slot now, keeps this object active only while it has slots left, and
    // spreads the rest.
    void Remove(const Obj& obj);
    // As Add, without activating this object, then enables the Common.Trans.SetPosition of
    // `rotObj` and makes it follow the new slot's point. Without such a component on `rotObj`
    // it logs an error and adds nothing.
    void BindSetPostion(Platform::Entity* rotObj);
    // Adds a slot of "sub" alone, moves it out to `radius` over 0.5 s, and makes the
    // SetPosition of `rotObj` follow it (enabled as it is); the same error without one.
    void BindSetPostion2(Platform::Entity* rotObj);
    // Destroys every slot at the end of the frame.
    void CleanChild();
    // Turns every slot to its place in the ring over 0.25 s; nothing to do without slots.
    void ResetAngle();

    void OnCreate() override;

  private:
    // A new "sub" under this object, with its "point" when `withPoint`; the part standing out
    // (the point, or the sub without one) moves out to `radius`.
    Obj NewSlot(bool withPoint);
};

}  // namespace GamePlay::Func
