#pragma once

#include "platform/core/component.h"

namespace Common::Func {

// Moves its object to the persistent scene when it starts, so scene loads keep it.
class DontDestroyOnLoad : public Platform::Component {
  public:
    void OnStart() override;
};

}  // namespace Common::Func
