#pragma once

#include <memory>
#include <string>

#include "common/event/event.h"
#include "platform/core/value.h"

namespace Common::Event {

// The application-wide start-up events, made once per process. Scripts may replace them;
// the system never does.
class GlobalEvent {
  public:
    GlobalEvent() = delete;

    // Fired with the new script environment after it is created, before the bundle runs.
    static inline std::shared_ptr<Event<Platform::Value>> JsEnvInit =
        std::make_shared<Event<Platform::Value>>();
    // Fired once every resident object is instantiated.
    static inline std::shared_ptr<Event<>> ResidentTemplateLoaded = std::make_shared<Event<>>();
    // Fired with the scene key before a scene load starts.
    static inline std::shared_ptr<Event<std::string>> SceneLoadStart =
        std::make_shared<Event<std::string>>();
    // Fired with the scene key once a scene load has completed.
    static inline std::shared_ptr<Event<std::string>> SceneLoadComplete =
        std::make_shared<Event<std::string>>();
};

}  // namespace Common::Event
