/*
 * Tells whether a callable id belongs to a disposed script environment.
 */
#include "script_host/env/call_if_set.h"

#include "platform/js/env.h"

namespace ScriptHost::detail {

bool OfDisposedEnvironment(const Platform::CallableId& id) {
    return Platform::Js::Env::IsOfDisposedEnvironment(id);
}

}  // namespace ScriptHost::detail
