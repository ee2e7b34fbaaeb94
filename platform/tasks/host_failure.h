#pragma once

#include <exception>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace Platform::detail {

// Logs a failure of a routine or delayed call with its host, or without it once the host is
// gone (the code that failed may have destroyed it).
inline void ReportHostFailure(const Ref<Component>& host, const char* what,
                              std::exception_ptr error) {
    if (Component* component = host.get()) {
        World::ReportHookFailure(*component, what, error);
    } else {
        World::ReportFailure(what, error);
    }
}

}  // namespace Platform::detail
