/*
 * Creates the callback table lazily, and hands it out only while a script environment exists.
 */
#include "script_host/tool/js_tool.h"

#include "script_host/env/js_manager.h"

namespace Quorvel {

JsTool* JsTool::ins() {
    JsManager* manager = JsManager::Ins.get();
    if (!manager || !manager->JsEnv()) {
        return nullptr;
    }
    if (!_ins) {
        _ins = new JsTool();
    }
    return _ins;
}

}  // namespace Quorvel
