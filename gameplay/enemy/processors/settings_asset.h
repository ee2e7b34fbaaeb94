#pragma once

#include <string>

#include "common/global_objects/global_objects.h"
#include "platform/core/object.h"

namespace Quorvel {

// The settings asset `key` of the battle's settings lookup, or nothing when there is no
// GlobalObjects or no such entry.
template <class T>
T* FindSetting(const std::string& key) {
    return GamePlay::Func::GlobalObjects::ins() ? GamePlay::Func::GlobalObjects::Setting<T>(key)
                                                : nullptr;
}

// What identifies a settings asset across loads, so that a reload replaces what it
// registered: its name, or the object itself when it has none.
inline std::string SettingsSource(const Platform::Object& asset) {
    return asset.name().empty() ? "#" + std::to_string(asset.instanceId()) : asset.name();
}

}  // namespace Quorvel
