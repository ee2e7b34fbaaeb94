#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The C++ name of `type` as source code spells it ("Platform::Entity"); the compiler's mangled
// name when it cannot be demangled.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace Platform
