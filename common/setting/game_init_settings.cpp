/*
 * Both constructors make the new object the shared instance, so the latest one wins.
 */
#include "common/setting/game_init_settings.h"

namespace Common::Setting {

GameInitSettings::GameInitSettings() {
    ins_ = this;
}

// Fields are copied by hand: a new one must be listed here, or copies keep its default.
GameInitSettings::GameInitSettings(const GameInitSettings& other)
    : Platform::Object(other),
      enabled(other.enabled),
      sceneInit(other.sceneInit),
      sceneStart(other.sceneStart) {
    ins_ = this;
}

}  // namespace Common::Setting
