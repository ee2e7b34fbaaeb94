/*
 * Gives the count back once: clearing the key keeps a later disabling without a new key from
 * decrementing again.
 */
#include "gameplay/skill/func/bullet/count_tag.h"

#include "gameplay/hub/env.h"

namespace Quorvel::Skill::Func::Bullet {

void CountTag::OnDisable() {
    if (!objKey.empty()) {
        if (Env* hub = Env::ins()) {
            hub->counter.DecCount(objKey);
        }
    }
    objKey.clear();
}

}  // namespace Quorvel::Skill::Func::Bullet
