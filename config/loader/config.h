#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/cfg/tables.h"
#include "platform/assets/text_asset.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace cfg {
class JsonDocument;
}

namespace GamePlay::Setting {

// The settings asset that holds the table files and builds the registry from them.
// Main thread only.
class Config : public Platform::Object {
  public:
    // The table files, each named like its table ("cfg_monster"). Extra assets may be present;
    // of several with one name, the latest in the list is the one loaded.
    std::vector<Platform::Ref<Platform::TextAsset>> jsonAssets;
    // The documents parsed by the last Init, by asset name; cleared and refilled by each Init.
    std::unordered_map<std::string, std::shared_ptr<const cfg::JsonDocument>> cfgs;

    // The registry in force: none before the first successful Init, then replaced whole by
    // each one. Holders of an earlier registry, or of its tables, keep them valid.
    static inline std::shared_ptr<const cfg::Tables> tables;
    // The config asset of the running game; set by whoever owns it (the settings lookup).
    static inline Platform::Ref<Config> ins;

    // Loads or reloads every table: parses each distinct asset name once (walking jsonAssets
    // from last to first, so an earlier duplicate is never parsed), builds a new registry and
    // installs it only when the whole build succeeded. Fails with the first error (a
    // cfg::ConfigException naming the table file, record and key); `tables` is then unchanged.
    void Init();

    // The tables that gameplay reads, from the registry in force; each fails with
    // cfg::ConfigException before the first successful Init.
    static std::shared_ptr<const cfg::cfg_item> cfg_item();
    static std::shared_ptr<const cfg::cfg_activeskill> cfg_activeskill();
    static std::shared_ptr<const cfg::cfg_buff> cfg_buff();
    static std::shared_ptr<const cfg::cfg_monster> cfg_monster();
    static std::shared_ptr<const cfg::cfg_bullet> cfg_bullet();
    static std::shared_ptr<const cfg::cfg_skilleffect> cfg_skilleffect();
    static std::shared_ptr<const cfg::cfg_ejector> cfg_ejector();
    static std::shared_ptr<const cfg::cfg_status> cfg_status();
    static std::shared_ptr<const cfg::cfg_role> cfg_role();
};

}  // namespace GamePlay::Setting
