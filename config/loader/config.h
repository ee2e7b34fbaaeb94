#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/cfg/tables.h"
#include "config/script/script_records.h"
#include "platform/assets/text_asset.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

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
    QUORVEL_HIDDEN std::unordered_map<std::string, std::shared_ptr<const cfg::JsonDocument>> cfgs;

    // The registry in force: none before the first successful Init, then replaced whole by
    // each one. Holders of an earlier registry, or of its tables, keep them valid. Scripts
    // read its tables by file name (`Config.tables.cfg_item`).
    static inline std::shared_ptr<TableSet> tables;

    // The config asset of the running game, looked up on every call: the entry "config" of
    // the settings lookup (GlobalObjects' collector "settings"); nothing when the entry is
    // missing. Fails as GlobalObjects::Setting does without a GlobalObjects or a "settings"
    // collector, and with CollectorTypeError when the entry is no Config.
    static Config* ins();

    // Loads or reloads every table: parses each distinct asset name once (walking jsonAssets
    // from last to first, so an earlier duplicate is never parsed), builds a new registry and
    // installs it only when the whole build succeeded. Fails with the first error (a
    // cfg::ConfigException naming the table file, record and key); `tables` is then unchanged.
    void Init();

    // The tables that gameplay reads, from the registry in force; each fails with
    // cfg::ConfigException before the first successful Init. Scripts read them through
    // `tables`.
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_item> cfg_item();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_activeskill> cfg_activeskill();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_buff> cfg_buff();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_monster> cfg_monster();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_bullet> cfg_bullet();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_skilleffect> cfg_skilleffect();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_ejector> cfg_ejector();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_status> cfg_status();
    QUORVEL_HIDDEN static std::shared_ptr<const cfg::cfg_role> cfg_role();

    // The same nine tables as scripts read them, `Config.cfg_item` and so on: read-only static
    // properties that fail as the C++ forms do before the first successful Init.
    QUORVEL_SCRIPT_NAME("cfg_item") static std::shared_ptr<ConfigTable> scriptCfgItem();
    QUORVEL_SCRIPT_NAME("cfg_activeskill")
    static std::shared_ptr<ConfigTable> scriptCfgActiveskill();
    QUORVEL_SCRIPT_NAME("cfg_buff") static std::shared_ptr<ConfigTable> scriptCfgBuff();
    QUORVEL_SCRIPT_NAME("cfg_monster") static std::shared_ptr<ConfigTable> scriptCfgMonster();
    QUORVEL_SCRIPT_NAME("cfg_bullet") static std::shared_ptr<ConfigTable> scriptCfgBullet();
    QUORVEL_SCRIPT_NAME("cfg_skilleffect")
    static std::shared_ptr<ConfigTable> scriptCfgSkilleffect();
    QUORVEL_SCRIPT_NAME("cfg_ejector") static std::shared_ptr<ConfigTable> scriptCfgEjector();
    QUORVEL_SCRIPT_NAME("cfg_status") static std::shared_ptr<ConfigTable> scriptCfgStatus();
    QUORVEL_SCRIPT_NAME("cfg_role") static std::shared_ptr<ConfigTable> scriptCfgRole();
};

}  // namespace GamePlay::Setting
