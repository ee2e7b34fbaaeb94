#pragma once

#include "platform/core/delegate.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

namespace Platform::Js {
class Env;
}

namespace GamePlay::Js {

// Registers the callback shapes that scripts hand to the game (the callback table, the frame
// callbacks, event listeners, lookup predicates, physics relays) with every new script
// environment, so that a script function crossing as one of them is called through typed
// conversions. Main thread only.
class DelegateBridge {
  public:
    DelegateBridge() = delete;

    // Subscribes the registration to Common::Event::GlobalEvent::JsEnvInit, once per process;
    // run as a start-up hook.
    static void Initialize();
    // The shapes, in their fixed order, registered with `env`.
    QUORVEL_HIDDEN static void RegisterShapes(Platform::Js::Env& env);

  private:
    static void OnJsEnvInit(Platform::Value env);

    static inline Platform::Function<void(Platform::Value)> jsEnvInit_ = &OnJsEnvInit;
};

}  // namespace GamePlay::Js
