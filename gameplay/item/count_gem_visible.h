#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Item {

// Keeps Env::visibleGems: +1 when the gem's renderer becomes visible, -1 when it becomes
// invisible.
class CountGemVisible : public Platform::Component {
  public:
    // The hub, taken when the component is created.
    Platform::Ref<Quorvel::Env> Env;

    void OnCreate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

  private:
    bool counted_ = false;
};

}  // namespace Quorvel::Item
