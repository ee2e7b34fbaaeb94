#include "gameplay/player/invincible.h"

#include "common/physics2d/collision_relays.h"

namespace Quorvel::Player {

void Invincible::OnCreate() {
    colEnter = entity().GetComponent<Common::Physics2D::CollisionEnter>();
}

void Invincible::setInvincibles(int value) {
    bool started = value > 0 && _invincibles <= 0;
    _invincibles = value;
    if (started) {
        Blink();
    }
    if (Common::Physics2D::CollisionEnter* relay = colEnter.get()) {
        relay->setEnabled(_invincibles <= 0);
    }
}

Platform::Task<void> Invincible::Blink() {
    // A hold taken again before the last blink woke up replaces that blink, so two never
    // toggle the avatar against each other.
    blinkWait_.co.Stop();
    if (Platform::Entity* avatar = avatarObj.get()) {
        avatar->SetActive(false);
    }
    while (true) {
        blinkWait_ = Common::Utils::Delay(this, blinkInterval);
        co_await blinkWait_.task;
        Platform::Entity* avatar = avatarObj.get();
        if (_invincibles <= 0) {
            if (avatar) {
                avatar->SetActive(true);
            }
            co_return;
        }
        if (avatar) {
            avatar->SetActive(!avatar->activeSelf());
        }
    }
}

}  // namespace Quorvel::Player
