#pragma once

#include <optional>
#include <string>

namespace Platform::External {

// A local key-value store of texts, as an SDK keeps its data on the device. Main thread only.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // The text stored under `key`, or nothing.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual void Remove(const std::string& key) = 0;
};

}  // namespace Platform::External
