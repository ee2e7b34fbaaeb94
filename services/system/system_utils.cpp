/*
 * Creates the native plugin object through the connected plugin binding and asks it for the device
 * identifier, answering with nothing while no object is held.
 */
#include "services/system/system_utils.h"

#include "services/connection/sdk_connection.h"

namespace Sdk {

void SystemUtils::Init_Android() {
    oaidHelper = Connected().plugins->NewObject("com.qv.sdk.OAIDHelper");
}

std::optional<std::string> SystemUtils::deviceId() {
    if (!oaidHelper) {
        return std::nullopt;
    }
    return oaidHelper->CallString("getDeviceId");
}

}  // namespace Sdk
