#pragma once

#include "platform/reflect/registry.h"

namespace TestSupport {

// A registry filled once by each of `Fill`, in order, and kept for the process: script
// environments bound to it hold its type tables, so it must outlive every one of them.
template <void (*... Fill)(Platform::Reflect::Registry&)>
const Platform::Reflect::Registry& LastingRegistry() {
    static Platform::Reflect::Registry* registry = [] {
        auto* made = new Platform::Reflect::Registry();
        (Fill(*made), ...);
        return made;
    }();
    return *registry;
}

}  // namespace TestSupport
