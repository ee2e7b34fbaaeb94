#include "platform/reflect/bind.h"

namespace Platform::Reflect {

void ExpectCount(const Arguments& arguments, size_t count) {
    if (arguments.Count() != count) {
        throw std::invalid_argument("expected " + std::to_string(count) + " arguments, got " +
                                    std::to_string(arguments.Count()));
    }
}

}  // namespace Platform::Reflect
