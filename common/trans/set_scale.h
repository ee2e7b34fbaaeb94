#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::Trans {

// Copies the local scale of `target` onto its object every frame.
class SetScale : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> target;

    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::Trans
