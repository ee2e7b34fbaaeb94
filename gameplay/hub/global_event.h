#pragma once

#include <memory>

#include "common/event/plain_event.h"

namespace GamePlay {

// Application-wide game events, made once per process. Only the script layer raises and hears
// them.
class GlobalEvent {
  public:
    GlobalEvent() = delete;
    // The script layer's signal that the battle logic starts.
    static inline std::shared_ptr<Common::Event::Event<>> GameLogicStart =
        std::make_shared<Common::Event::Event<>>();
};

}  // namespace GamePlay
