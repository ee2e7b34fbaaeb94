/*
 * Mirrors the target's local scale, leaving parents' scales out; without a target the scale stays.
 */
#include "common/trans/set_scale.h"

namespace Common::Trans {

void SetScale::OnUpdate(float deltaTime) {
    (void)deltaTime;
    if (Platform::Entity* followed = target.get()) {
        transform().setLocalScale(followed->transform().localScale());
    }
}

}  // namespace Common::Trans
