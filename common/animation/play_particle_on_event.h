#pragma once

#include "common/event/func/base.h"
#include "platform/core/ref.h"
#include "platform/render/particle_system.h"

namespace Common::Animation {

// Starts a particle effect when one of its listened names fires.
class PlayParticleOnEvent : public Common::Event::Func::Base {
  public:
    Platform::Ref<Platform::ParticleSystem> particle;

    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Common::Animation
