#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Platform::External {

// An object of the app's own native plugin code.
class PluginObject {
  public:
    virtual ~PluginObject() = default;
    // Calls the method `method` without arguments; its text, or nothing when it gave none.
    virtual std::optional<std::string> CallString(const std::string& method) = 0;
};

// The bridge to the app's own native plugin classes (Java classes on Android). Main thread
// only.
class PluginBridge {
  public:
    virtual ~PluginBridge() = default;
    // A new object of the class `className` made without constructor arguments, or nullptr
    // when the platform has no such class. The caller shares the object.
    virtual std::shared_ptr<PluginObject> NewObject(const std::string& className) = 0;
};

}  // namespace Platform::External
