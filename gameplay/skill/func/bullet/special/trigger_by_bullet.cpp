#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"

#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet::Special {

namespace {
constexpr const char* kEnableCall = "EnableTris";
}

void TriggerByBullet::EnableTris() {
    tris.Enable();
}

void TriggerByBullet::OnBulletInit() {
    tris.Disable();
    // The base cancels the pending call when the component is disabled.
    Platform::CancelInvoke(*this, kEnableCall);
    Platform::Invoke(*this, kEnableCall, delay, [this] { EnableTris(); });
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
