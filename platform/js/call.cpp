/*
 * Ends a failed result conversion by throwing: an exception left pending means the engine failed,
 * so that error takes the mismatch text's place.
 */
#include "platform/js/call.h"

#include <fmt/format.h>

#include "platform/core/mismatch.h"
#include "platform/js/found.h"

namespace Platform::Js::detail {

void ThrowResultMismatch(EnvCore& core, std::string_view expected, JS::HandleValue got) {
    if (JS_IsExceptionPending(core.cx())) {
        throw core.TakeError();
    }
    throw ScriptError("a script function's result: " +
                      Mismatch(expected, DescribeFound(core.cx(), got)));
}

}  // namespace Platform::Js::detail
