/*
 * Turns one gem's visibility callbacks into a shared count on the hub; counted_ keeps a repeated
 * callback from counting the same gem twice.
 */
#include "gameplay/item/count_gem_visible.h"

#include "gameplay/hub/env.h"

namespace Quorvel::Item {

void CountGemVisible::OnCreate() {
    Env = Platform::Ref<Quorvel::Env>(Quorvel::Env::ins());
}

void CountGemVisible::OnBecameVisible() {
    if (Quorvel::Env* hub = Env.get(); hub && !counted_) {
        counted_ = true;
        ++hub->visibleGems;
    }
}

void CountGemVisible::OnBecameInvisible() {
    if (Quorvel::Env* hub = Env.get(); hub && counted_) {
        counted_ = false;
        --hub->visibleGems;
    }
}

}  // namespace Quorvel::Item
