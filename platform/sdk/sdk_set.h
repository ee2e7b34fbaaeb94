#pragma once

#include <memory>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/key_value_store.h"
#include "platform/sdk/plugin_bridge.h"
#include "platform/sdk/store_login.h"

namespace Platform::External {

// The operating system the game runs on, as the SDKs tell builds apart.
enum class RuntimeOs { Desktop, Android, IOS };

// The SDK bindings a build runs with. Every pointer is set when handed to the game.
struct SdkSet {
    std::shared_ptr<AdMediationSdk> ads;
    std::shared_ptr<StoreLoginSdk> login;
    // The login SDK's local data storage.
    std::shared_ptr<KeyValueStore> storage;
    std::shared_ptr<PluginBridge> plugins;
    RuntimeOs os = RuntimeOs::Desktop;
};

}  // namespace Platform::External
