#pragma once

#include "common/physics2d/collision_relays.h"
#include "common/utils/waits.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Quorvel::Player {

// Counts the invincibility holds on the hero. While any is held the hero's collision relay is
// off (no contact damage) and its avatar blinks.
class Invincible : public Platform::Component {
  public:
    // The hero's visual object, hidden and shown by the blink (settings).
    Platform::Ref<Platform::Entity> avatarObj;
    // Seconds of game time between two blink toggles.
    float blinkInterval = 0.2f;
    int _invincibles = 0;
    // The collision relay on the same object, found when created.
    Platform::Ref<Common::Physics2D::CollisionEnter> colEnter;

    int invincibles() const { return _invincibles; }
    // Stores the count: rising above 0 starts the blink; the relay is on exactly when the
    // count is 0 or below.
    void setInvincibles(int value);

    void OnCreate() override;

  private:
    Platform::Task<void> Blink();

    Common::Utils::CoroutineTask blinkWait_;
};

}  // namespace Quorvel::Player
