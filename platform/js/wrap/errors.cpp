/*
 * Sorts the exception being handled by rethrowing it, so a call outside a catch block ends in
 * std::terminate.
 */
#include "platform/js/wrap/errors.h"

#include "platform/js/native_errors.h"

namespace Platform::Js::Wrap {

bool ThrowCaught(JSContext* cx) {
    try {
        throw;
    } catch (const ObjectDestroyedError& error) {
        return ThrowError(cx, error.what());
    } catch (...) {
        return ThrowCurrentException(cx);
    }
}

}  // namespace Platform::Js::Wrap
