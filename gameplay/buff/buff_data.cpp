/*
 * Looks up buff definitions by id and, on the way, compares each name with the model of the buff
 * record, logging a warning where they differ. The check never changes what the lookup returns.
 */
#include "gameplay/buff/buff_data.h"

#include <unordered_set>

#include "config/loader/config.h"
#include "platform/core/log.h"

namespace Quorvel::Data {
namespace {

// The definitions (id and name) compared already, so each mismatch is logged once.
std::unordered_set<std::string>& Checked() {
    // Allocated once and never freed, so the set stays usable while other static objects are being
    // destroyed at exit.
    static auto* seen = new std::unordered_set<std::string>();
    return *seen;
}

void CheckName(int id, const std::string& buffName) {
    // The key joins id and name, as in "20003:Frozen", so a definition that gets a new name is
    // compared again.
    if (!Checked().insert(std::to_string(id) + ":" + buffName).second) {
        return;
    }
    auto table = GamePlay::Setting::Config::cfg_buff();
    std::shared_ptr<const cfg::buff> record = table ? table->GetOrDefault(id) : nullptr;
    if (record && record->Model() != buffName) {
        Platform::Log::Warning("BuffData: buff " + std::to_string(id) + " is named \"" + buffName +
                               "\" but its buff record's model is \"" +
                               std::string(record->Model()) + "\"");
    }
}

}  // namespace

const BuffData::Data* BuffData::Find(int id) {
    auto it = cfgs.find(id);
    if (it == cfgs.end()) {
        return nullptr;
    }
    CheckName(id, it->second.buffName);
    return &it->second;
}

}  // namespace Quorvel::Data
