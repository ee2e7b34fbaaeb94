/*
 * Indexes the edited module list by name for lookup, emptying the index before each rebuild so
 * removed modules vanish.
 */
#include "script_host/env/js_settings.h"

Platform::TextAsset* JsSettings::GetJsAsset(const std::string& name) const {
    auto found = jsDic.find(name);
    return found == jsDic.end() ? nullptr : found->second.asset.get();
}

void JsSettings::OnAfterLoad() {
    jsDic.clear();
    for (const jsFile& file : jsList) {
        jsDic.try_emplace(file.name, file);
    }
}
