/*
 * Publishes the component as the shared instance and finds the settings collector through it on
 * each request.
 */
#include "common/global_objects/global_objects.h"

namespace GamePlay::Func {

void GlobalObjects::OnCreate() {
    // A later instance replaces this one, and destroying that later one does not bring this one
    // back.
    ins_ = this;
}

Common::Func::ObjectCollectorAsset& GlobalObjects::SettingsCollector() {
    GlobalObjects* global = ins();
    if (!global) {
        throw std::logic_error("settings lookup: the scene has no GlobalObjects");
    }
    Common::Func::ObjectCollectorAsset* settings = global->Get("settings");
    if (!settings) {
        throw std::logic_error("settings lookup: GlobalObjects has no collector \"settings\"");
    }
    return *settings;
}

}  // namespace GamePlay::Func
