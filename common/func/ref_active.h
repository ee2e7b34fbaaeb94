#pragma once

#include "platform/core/component.h"

namespace Common::Func {

// A reference count that shows its own object while above 0 and hides it otherwise.
class RefActive : public Platform::Component {
  public:
    // Written through setRefCount.
    int _refCount = 0;

    int refCount() const { return _refCount; }
    // Stores `count` (0 when negative), then activates the object when it is above 0 and
    // deactivates it otherwise.
    void setRefCount(int count);
};

}  // namespace Common::Func
