#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform::External {

// One call a stand-in SDK received: the operation's name and its arguments as texts.
struct SdkCall {
    std::string name;
    std::vector<std::string> args;

    bool operator==(const SdkCall&) const = default;
};

// The calls a stand-in received, in order. Credentials are recorded as "<redacted>".
class CallLog {
  public:
    void Add(std::string name, std::vector<std::string> args = {});
    const std::vector<SdkCall>& calls() const { return calls_; }
    // How many calls of the operation `name` were received.
    size_t Count(const std::string& name) const;
    // The arguments of the last call of `name`; std::out_of_range when there was none.
    const std::vector<std::string>& LastArgs(const std::string& name) const;
    void Clear() { calls_.clear(); }

  private:
    std::vector<SdkCall> calls_;
};

}  // namespace Platform::External
