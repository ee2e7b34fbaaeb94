#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/sdk/call_log.h"
#include "platform/sdk/key_value_store.h"

namespace Platform::External {

// A key-value store in memory; it writes nothing anywhere. Calls are recorded with their keys
// only, since the values may be credentials. Main thread only.
class StandInStorage : public KeyValueStore {
  public:
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, std::string value) override;
    void Remove(const std::string& key) override;

    CallLog log;
    std::map<std::string, std::string> values;
};

}  // namespace Platform::External
