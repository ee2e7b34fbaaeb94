#include "gameplay/skill/func/bullet/special/enable_component.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet::Special {
namespace {

constexpr const char* kActivate = "Activate";

}  // namespace

void EnableComponent::OnBulletInit() {
    Platform::Entity* part = go.get();
    if (!part) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    // A second init in the same use restarts the wait instead of adding a second activation.
    Platform::CancelInvoke(*this, kActivate);
    part->SetActive(false);
    const Platform::Ref<EnableComponent> self(this);
    Platform::Invoke(*this, kActivate, delay, [self] {
        if (const EnableComponent* owner = self.get()) {
            if (Platform::Entity* restarted = owner->go.get()) {
                restarted->SetActive(true);
            }
        }
    });
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
