/*
 * Walks the list by index and passes over entries whose component is gone.
 */
#include "gameplay/skill/func/bullet/disable_on_recover.h"

namespace Quorvel::Skill::Func::Bullet {

void DisableOnRecover::OnBulletRecover() {
    // The test comes before the decrement, so the unsigned index stays in range and an empty list
    // runs no step.
    for (size_t i = offList.size(); i-- > 0;) {
        if (Platform::Component* component = offList[i].get()) {
            component->setEnabled(false);
        }
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
