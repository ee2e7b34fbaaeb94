#pragma once

#include <stdexcept>
#include <string>

#include "common/collections/serialized_map.h"
#include "common/func/object_collector_asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {

// The scene component through which every layer finds its settings assets ("settings"), asset
// lists ("assets") and template objects ("templates"): the registered collectors by name. It
// lives in the common layer because everything above reads it.
class GlobalObjects : public Platform::Component {
  public:
    // The collectors by name; set in the component's settings.
    Common::Collections::SerializedMap<std::string,
                                       Platform::Ref<Common::Func::ObjectCollectorAsset>>
        cols;

    // The most recently created instance, or nothing (none yet, or destroyed).
    static GlobalObjects* ins() { return ins_.get(); }

    // The collector registered under `name` (as of the map's last rebuild), or nothing.
    Common::Func::ObjectCollectorAsset* Get(const std::string& name) const {
        return cols.GetValue(name).get();
    }
    Common::Func::ObjectCollectorAsset* operator[](const std::string& name) const {
        return Get(name);
    }

    // A settings lookup, made on every call: `ins()`'s collector "settings", then GetObj<T>
    // with `key`. Nothing when the key is missing; CollectorTypeError when its object is not a
    // T; std::logic_error naming what is missing when there is no GlobalObjects or no
    // "settings" collector (every scene that reads settings must have both).
    template <class T>
    static T* Setting(const std::string& key) {
        return SettingsCollector().GetObj<T>(key);
    }
    // The same by exact type: the last "settings" entry of class T, or nothing.
    template <class T>
    static T* Setting() {
        return SettingsCollector().GetObj<T>();
    }

    void OnCreate() override;

  private:
    static Common::Func::ObjectCollectorAsset& SettingsCollector();

    static inline Platform::Ref<GlobalObjects> ins_;
};

}  // namespace GamePlay::Func
