#pragma once

#include "platform/core/delegate.h"

namespace GamePlay::Js {

// Ties the creation of the script environment to the resident objects: once they are all up
// (GlobalEvent::ResidentTemplateLoaded), JsManager::Ins creates the environment.
class Boot {
  public:
    Boot() = delete;

    // Subscribes the one cached callback to ResidentTemplateLoaded; it runs
    // JsManager::Ins->CreateJSEnv(), whose failures reach the code that fired the event. With
    // no JsManager it logs an error and does nothing. A start-up hook (AddStartupHooks): run
    // once, after the first scene's objects exist and before they start.
    static void Initialize();

  private:
    static void OnResidentTemplateLoaded();

    static inline Platform::Function<void()> residentTemplateLoaded_ = &OnResidentTemplateLoaded;
};

}  // namespace GamePlay::Js
