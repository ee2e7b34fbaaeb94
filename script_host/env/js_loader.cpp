/*
 * Serves module source text to the script binding, choosing by path prefix between the built-in
 * texts and the settings list. A missing module comes back as empty text, not as an exception.
 */
#include "script_host/env/js_loader.h"

#include <string_view>

#include "platform/core/log.h"
#include "platform/js/builtin_modules.h"

namespace {

constexpr std::string_view kBuiltinPrefix = "jsbuiltin/";
constexpr std::string_view kModuleSuffix = ".mjs";

}  // namespace

bool JsLoader::FileExists(const std::string&) {
    return true;
}

std::string JsLoader::ReadFile(const std::string& filepath, std::string& debugpath) {
    if (filepath.starts_with(kBuiltinPrefix)) {
        std::string path = filepath;
        if (path.ends_with(kModuleSuffix)) {
            // For example, jsbuiltin/log.mjs is looked up and traced as jsbuiltin/log.
            path.resize(path.size() - kModuleSuffix.size());
        }
        debugpath = path;
        if (auto text = Platform::Js::BuiltinModuleText(path)) {
            return std::string(*text);
        }
        Platform::Log::Error(path + "js 文件不存在");
        return {};
    }
    debugpath = filepath;
    JsSettings* settings = setting.get();
    if (!settings) {
        Platform::Log::ErrorF(
            "JsLoader: module '{}' requested, but there is no JsSettings to serve it from; set "
            "JsManager's JsSettings",
            filepath);
        return {};
    }
    Platform::TextAsset* asset = settings->GetJsAsset(filepath);
    // A name the list lacks gives empty text with no log line, unlike the two failures above.
    return asset ? asset->text() : std::string();
}
