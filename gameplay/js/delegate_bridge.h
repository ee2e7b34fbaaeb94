#pragma once

#include "platform/core/delegate.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

namespace Platform::Js {
class Env;
}

namespace GamePlay::Js {

// Registers the callback shapes that scripts hand to the game (the callback table, the frame
// callbacks, event listeners, lookup predicates, physics relays, and every other callback a
// reflected member takes) with every new script environment, so that a script function
// crossing as one of them is called through typed conversions. Main thread only.
class DelegateBridge {
  public:
    DelegateBridge() = delete;

    // Subscribes the registration to Common::Event::GlobalEvent::JsEnvInit; run as a start-up
    // hook, once per process (calling it again changes nothing).
    static void Initialize();
    // Registers with `env` every callback shape the registry bound to it lists: the game's
    // known shapes first, in their fixed order, then the others in the registry's order.
    // Needs BindRegistry first (std::logic_error otherwise).
    QUORVEL_HIDDEN static void RegisterShapes(Platform::Js::Env& env);

  private:
    static void OnJsEnvInit(Platform::Value env);

    static inline Platform::Function<void(Platform::Value)> jsEnvInit_ = &OnJsEnvInit;
};

}  // namespace GamePlay::Js
