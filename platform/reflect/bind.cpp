/*
 * Turns a wrong argument count into a std::invalid_argument that names the expected and actual
 * counts.
 */
#include "platform/reflect/bind.h"

namespace Platform::Reflect {

void ThrowCountMismatch(const Arguments& arguments, size_t count) {
    throw std::invalid_argument("expected " + std::to_string(count) + " arguments, got " +
                                std::to_string(arguments.Count()));
}

}  // namespace Platform::Reflect
