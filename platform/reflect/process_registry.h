#pragma once

#include <typeinfo>
#include <vector>

#include "platform/reflect/registry.h"

namespace Platform::Reflect {

// The registry the running game reads types from: the runner (or a test) registers the
// reflected layers it links into it before anything asks. Lives for the process; main thread
// only.
Registry& ProcessRegistry();

// The C++ types `type` is, most derived first: itself, then each base of its registered base
// chain. Just `type` when it is not registered.
std::vector<const std::type_info*> TypeAndBases(const std::type_info& type);

}  // namespace Platform::Reflect
