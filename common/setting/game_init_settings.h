#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Common::Setting {

// A settings asset naming the scenes of start-up.
class GameInitSettings : public Platform::Object {
  public:
    // Becomes ins().
    GameInitSettings();
    GameInitSettings(const GameInitSettings& other);

    // The most recently created (or loaded) instance; nothing once it is freed.
    static GameInitSettings* ins() { return ins_.get(); }

    // Read only by the script layer.
    bool enabled = false;
    // Read only by the script layer.
    std::string sceneInit;
    // The key of the start scene that HotUpdate loads.
    std::string sceneStart;

  private:
    static inline Platform::Ref<GameInitSettings> ins_;
};

}  // namespace Common::Setting
