/*
 * Turns the configured text assets into the registry of tables and hands its tables out through
 * static accessors. `Init` parses the assets into `cfgs`, and `TableSet` then asks for each
 * document by file name through a callback. The finished registry goes into the static `tables`,
 * which all accessors share, whichever `Config` object ran `Init`. The C++ accessors go through
 * `Current` and the script ones through `ScriptTable`, so both throw until a registry is
 * installed.
 */
#include "config/loader/config.h"

#include <string_view>

#include "common/global_objects/global_objects.h"
#include "config/runtime/errors.h"
#include "config/runtime/json_document.h"

namespace GamePlay::Setting {

namespace {

// The reference is borrowed from `tables`: a later `Init` may free the registry behind it, so use
// it at once and don't store it.
const cfg::Tables& Current() {
    if (!Config::tables) {
        throw cfg::ConfigException(
            "no configuration tables are loaded: GamePlay.Setting.Config.Init has not succeeded "
            "yet");
    }
    return *Config::tables;
}

std::shared_ptr<ConfigTable> ScriptTable(std::string_view fileName) {
    // Called only for its check, so that a missing registry throws here instead of being
    // dereferenced below.
    Current();
    return Config::tables->Table(fileName);
}

}  // namespace

void Config::Init() {
    // The documents of the last Init lend their buffers to the new parse of the same names.
    std::unordered_map<std::string, std::shared_ptr<const cfg::JsonDocument>> previous;
    // Leaves `cfgs` empty, so a document whose asset has since left the list cannot serve the new
    // build.
    previous.swap(cfgs);
    // Counts down so that the last duplicate wins: with names a, b, a, index 2 is loaded, then 1,
    // and 0 is skipped. An empty list runs no pass.
    for (size_t i = jsonAssets.size(); i-- > 0;) {
        const Platform::TextAsset* asset = jsonAssets[i].get();
        if (asset == nullptr) {
            throw cfg::ConfigException("jsonAssets[" + std::to_string(i) +
                                       "] holds no text asset (empty or destroyed)");
        }
        if (cfgs.contains(asset->name())) {
            continue;
        }
        std::shared_ptr<const cfg::JsonDocument> reuse;
        // Moving the pointer out of `previous` drops the map's share; `Parse` reuses the buffers
        // only when its own share is the sole one.
        if (auto old = previous.find(asset->name()); old != previous.end()) {
            reuse = std::move(old->second);
        }
        cfgs.emplace(asset->name(),
                     cfg::JsonDocument::Parse(asset->name(), asset->text(), std::move(reuse)));
    }
    auto fresh = std::make_shared<TableSet>(
        [this](std::string_view fileName) -> std::shared_ptr<const cfg::JsonDocument> {
            auto found = cfgs.find(std::string(fileName));
            if (found == cfgs.end()) {
                throw cfg::MissingKeyException(std::string(fileName) +
                                               ": no asset of that name in jsonAssets");
            }
            return found->second;
        });
    // Stays the last step: a throw above leaves the old registry in force, though `cfgs` has
    // already changed.
    tables = std::move(fresh);
}

Config* Config::ins() {
    return GamePlay::Func::GlobalObjects::Setting<Config>("config");
}

std::shared_ptr<const cfg::cfg_item> Config::cfg_item() {
    return Current().cfg_item();
}
std::shared_ptr<const cfg::cfg_activeskill> Config::cfg_activeskill() {
    return Current().cfg_activeskill();
}
std::shared_ptr<const cfg::cfg_buff> Config::cfg_buff() {
    return Current().cfg_buff();
}
std::shared_ptr<const cfg::cfg_monster> Config::cfg_monster() {
    return Current().cfg_monster();
}
std::shared_ptr<const cfg::cfg_bullet> Config::cfg_bullet() {
    return Current().cfg_bullet();
}
std::shared_ptr<const cfg::cfg_skilleffect> Config::cfg_skilleffect() {
    return Current().cfg_skilleffect();
}
std::shared_ptr<const cfg::cfg_ejector> Config::cfg_ejector() {
    return Current().cfg_ejector();
}
std::shared_ptr<const cfg::cfg_status> Config::cfg_status() {
    return Current().cfg_status();
}
std::shared_ptr<const cfg::cfg_role> Config::cfg_role() {
    return Current().cfg_role();
}

std::shared_ptr<ConfigTable> Config::scriptCfgItem() {
    return ScriptTable("cfg_item");
}
std::shared_ptr<ConfigTable> Config::scriptCfgActiveskill() {
    return ScriptTable("cfg_activeskill");
}
std::shared_ptr<ConfigTable> Config::scriptCfgBuff() {
    return ScriptTable("cfg_buff");
}
std::shared_ptr<ConfigTable> Config::scriptCfgMonster() {
    return ScriptTable("cfg_monster");
}
std::shared_ptr<ConfigTable> Config::scriptCfgBullet() {
    return ScriptTable("cfg_bullet");
}
std::shared_ptr<ConfigTable> Config::scriptCfgSkilleffect() {
    return ScriptTable("cfg_skilleffect");
}
std::shared_ptr<ConfigTable> Config::scriptCfgEjector() {
    return ScriptTable("cfg_ejector");
}
std::shared_ptr<ConfigTable> Config::scriptCfgStatus() {
    return ScriptTable("cfg_status");
}
std::shared_ptr<ConfigTable> Config::scriptCfgRole() {
    return ScriptTable("cfg_role");
}

}  // namespace GamePlay::Setting
