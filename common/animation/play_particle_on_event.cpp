/*
 * Starts the referenced effect on each event, whatever its argument; an unset reference does
 * nothing.
 */
#include "common/animation/play_particle_on_event.h"

namespace Common::Animation {

void PlayParticleOnEvent::ProcessEvent(const Platform::Value&) {
    if (Platform::ParticleSystem* effect = particle.get()) {
        effect->Play();
    }
}

}  // namespace Common::Animation
