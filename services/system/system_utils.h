#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/sdk_set.h"
#include "services/connection/sdk_connection.h"

namespace Sdk {

// The device identifier, read through the app's own native plugin. Main thread only.
class SystemUtils {
  public:
    SystemUtils() = delete;

    // Makes the plugin object (class "com.qv.sdk.OAIDHelper") that deviceId asks; again on
    // every call. Where the platform has no such class, deviceId stays without one.
    static void Init_Android();
    // The device identifier from the plugin's "getDeviceId"; nothing before Init_Android,
    // without the plugin, or when the plugin gives none. Never logged.
    static std::optional<std::string> deviceId();

  private:
    friend void Connect(Platform::External::SdkSet sdks);
    static inline std::shared_ptr<Platform::External::PluginObject> oaidHelper;
};

}  // namespace Sdk
