/*
 * Keeps texts in a map and logs each operation before touching it, so reads and removals of absent
 * keys are recorded too.
 */
#include "platform/sdk/stand_in_storage.h"

#include <utility>

namespace Platform::External {

std::optional<std::string> StandInStorage::GetString(const std::string& key) {
    log.Add("GetString", {key});
    auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void StandInStorage::SetString(const std::string& key, std::string value) {
    log.Add("SetString", {key});
    values[key] = std::move(value);
}

void StandInStorage::Remove(const std::string& key) {
    log.Add("Remove", {key});
    // Does nothing when the key is absent.
    values.erase(key);
}

}  // namespace Platform::External
