#pragma once

#include "platform/core/object.h"

namespace Common::Constant {

// A settings asset carrying the content's version, for the script layer.
class ResVersion : public Platform::Object {
  public:
    int ver = 1;
};

}  // namespace Common::Constant
