/*
 * Makes plugin objects from method tables registered by class name. DefineClass has to come before
 * NewObject for a class to be found.
 */
#include "platform/sdk/stand_in_plugins.h"

#include <utility>

namespace Platform::External {
namespace {

class StandInObject : public PluginObject {
  public:
    StandInObject(std::string className, StandInPlugins::Methods methods,
                  std::shared_ptr<CallLog> log)
        : className_(std::move(className)), methods_(std::move(methods)), log_(std::move(log)) {}

    std::optional<std::string> CallString(const std::string& method) override {
        log_->Add(className_ + "." + method);
        auto found = methods_.find(method);
        // A method's stored result may itself be empty, so a defined method can give nothing too.
        return found == methods_.end() ? std::nullopt : found->second;
    }

  private:
    std::string className_;
    // A copy of the table, so redefining the class leaves this object unchanged.
    StandInPlugins::Methods methods_;
    std::shared_ptr<CallLog> log_;
};

}  // namespace

std::shared_ptr<PluginObject> StandInPlugins::NewObject(const std::string& className) {
    // Logged before the lookup, so requests for unknown classes are recorded too.
    log->Add("new " + className);
    auto found = classes_.find(className);
    if (found == classes_.end()) {
        return nullptr;
    }
    return std::make_shared<StandInObject>(className, found->second, log);
}

void StandInPlugins::DefineClass(const std::string& className, Methods methods) {
    classes_[className] = std::move(methods);
}

}  // namespace Platform::External
