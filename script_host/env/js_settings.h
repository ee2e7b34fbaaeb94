#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/text_asset.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

// The settings asset listing the script bundle's modules. JsLoader serves every module that is
// not built into the binding from this list, by the exact path the binding asks for. Main
// thread only.
class JsSettings : public Platform::Object {
  public:
    // One module of the bundle.
    struct jsFile {
        // The module path as the binding asks for it ("Bundle.js", "ui/panel.js").
        std::string name;
        // The module's source text.
        Platform::Ref<Platform::TextAsset> asset;
    };

    // The modules as edited; the stored part.
    std::vector<jsFile> jsList;
    // The lookup copy of `jsList` by name, rebuilt by OnAfterLoad.
    std::unordered_map<std::string, jsFile> jsDic;
    // Not consulted when an environment is created (no debugger is built); kept for scripts.
    bool openDebugger = true;
    int port = 9222;
    bool waitForDebugger = false;

    // The text asset listed under `name`, or nothing (not listed, or its asset is gone). The
    // pointer is for the current call.
    Platform::TextAsset* GetJsAsset(const std::string& name) const;

    // Before the asset is stored: nothing to prepare.
    void OnBeforeStore() {}
    // Rebuilds `jsDic` from `jsList` in list order; of entries with the same name the first wins.
    void OnAfterLoad();
};
