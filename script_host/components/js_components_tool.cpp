/*
 * Fetches a module's init function through the shared cache.
 */
#include "script_host/components/js_components_tool.h"

ModuleInit JsComponentsTool::GetMoudleInit(const std::string& moduleName) {
    return caches.GetVal(moduleName);
}
