#pragma once

#include <memory>
#include <utility>

#include "gameplay/buff/tool.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

// Holds a pooled add request for the current call and returns it to its pool when the call
// leaves, by any path, unless it was handed on with Release.
class QUORVEL_HIDDEN ArgLease {
  public:
    explicit ArgLease(std::shared_ptr<Tool::AddBuffArg> arg) : arg_(std::move(arg)) {}
    ArgLease(const ArgLease&) = delete;
    ArgLease& operator=(const ArgLease&) = delete;
    ~ArgLease() {
        if (arg_) {
            Common::Func::ClassPool::Recover(std::move(arg_));
        }
    }

    Tool::AddBuffArg* operator->() const { return arg_.get(); }
    Tool::AddBuffArg& operator*() const { return *arg_; }
    explicit operator bool() const { return static_cast<bool>(arg_); }
    // Hands the request on; its new holder returns it.
    std::shared_ptr<Tool::AddBuffArg> Release() { return std::move(arg_); }

  private:
    std::shared_ptr<Tool::AddBuffArg> arg_;
};

}  // namespace Quorvel::Buff
