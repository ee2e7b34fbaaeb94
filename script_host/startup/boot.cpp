/*
 * Starts the script environment in two steps, a subscription at start-up and a callback when the
 * resident objects are up.
 */
#include "script_host/startup/boot.h"

#include "common/event/global_event.h"
#include "platform/core/log.h"
#include "script_host/env/js_manager.h"

namespace GamePlay::Js {

void Boot::Initialize() {
    Common::Event::GlobalEvent::ResidentTemplateLoaded->AddListener(residentTemplateLoaded_);
}

void Boot::OnResidentTemplateLoaded() {
    // Looked up when the event fires, so a manager created after Initialize is still found.
    JsManager* manager = JsManager::Ins.get();
    if (!manager) {
        Platform::Log::Error(
            "Boot: the resident objects are up but there is no JsManager, so no script "
            "environment is created; put a JsManager in a scene or a resident object that "
            "exists before they finish");
        return;
    }
    manager->CreateJSEnv();
}

}  // namespace GamePlay::Js
