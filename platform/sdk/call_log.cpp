/*
 * Appends calls in order and finds them again by exact, case-sensitive name.
 */
#include "platform/sdk/call_log.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform::External {

void CallLog::Add(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

size_t CallLog::Count(const std::string& name) const {
    return static_cast<size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const SdkCall& call) { return call.name == name; }));
}

const std::vector<std::string>& CallLog::LastArgs(const std::string& name) const {
    // Searching from the back makes the first match the latest call.
    auto found = std::find_if(calls_.rbegin(), calls_.rend(),
                              [&](const SdkCall& call) { return call.name == name; });
    if (found == calls_.rend()) {
        throw std::out_of_range("no call of " + name + " was recorded");
    }
    // The reference points into calls_, so it holds only until the next Add or Clear.
    return found->args;
}

}  // namespace Platform::External
