#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Common::Func {

// One entry of a collector: an engine object under a lookup name.
struct ObjectCollectorObj {
    // The lookup name; may be empty.
    std::string key;
    // The collected object; may be nothing.
    Platform::Ref<Platform::Object> obj;
};

}  // namespace Common::Func
