#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/call_log.h"
#include "platform/sdk/plugin_bridge.h"

namespace Platform::External {

// A native plugin bridge whose classes are defined by the test or the runner. Calls are
// recorded as "new <class>" and "<class>.<method>" (results are not recorded: they may be
// device identifiers). Main thread only.
class StandInPlugins : public PluginBridge {
  public:
    // The results of a class's methods by name; a method it lacks gives nothing.
    using Methods = std::map<std::string, std::optional<std::string>>;

    std::shared_ptr<PluginObject> NewObject(const std::string& className) override;

    // Defines (or redefines, for objects made later) the class `className`.
    void DefineClass(const std::string& className, Methods methods);

    // Shared with the objects it made, so that their calls land in it too.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

  private:
    std::map<std::string, Methods> classes_;
};

}  // namespace Platform::External
