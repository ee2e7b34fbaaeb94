#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace Common::UI {

// Copies another rectangle's edge offsets onto its own every frame.
class CopyTransform : public Platform::Component {
  public:
    Platform::Ref<Platform::UI::RectTransform> target;

    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::UI
