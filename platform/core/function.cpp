#include "platform/core/function.h"

namespace Platform {

CallableId NewCallableToken() {
    // Tokens live in `extra` with a null target and function, a pattern no real
    // function or binding produces.
    static uintptr_t next = 1;
    CallableId id;
    id.extra = next++;
    return id;
}

}  // namespace Platform
