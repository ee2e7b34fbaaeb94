#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/js/loader.h"
#include "script_host/env/js_settings.h"

// The loader of JsManager's environments. Built-in modules of the binding ("jsbuiltin/...")
// come from the binding's compiled-in texts; every other module is looked up by name in the
// settings' module list, never opened as a file, so nothing outside the content can be read.
class JsLoader : public Platform::Js::Loader {
  public:
    explicit JsLoader(Platform::Ref<JsSettings> setting) : setting(std::move(setting)) {}

    // The module list it serves from.
    Platform::Ref<JsSettings> setting;

    // Always true: the binding settles on the first candidate path it asks for, so the module
    // list must hold exactly those paths.
    bool FileExists(const std::string& filepath) override;
    // The text of module `filepath`, with the name stack traces show in `debugpath`. A
    // "jsbuiltin/" path (a trailing ".mjs" dropped) serves the built-in text, or logs the path
    // followed by "js 文件不存在" and returns "" when there is none. Any other path serves the
    // listed module under its own name: "" when the list lacks it, and "" with an error log when
    // there is no settings asset at all.
    std::string ReadFile(const std::string& filepath, std::string& debugpath) override;
    // Nothing to release.
    void Close() override {}
};
