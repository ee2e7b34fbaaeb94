#pragma once

#include "platform/core/component.h"

namespace Common::Func {

// Activates one of its object's children, picked uniformly at random when created.
class RandomShowChild : public Platform::Component {
  public:
    void OnCreate() override;
};

}  // namespace Common::Func
