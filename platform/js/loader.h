#pragma once

#include <string>

namespace Platform::Js {

// Where an environment gets module text. The environment never opens files itself: every
// module path a script asks for, built-in ones included, goes through its loader, which
// decides what (if anything) it serves. Called on the environment's thread only.
class Loader {
  public:
    virtual ~Loader() = default;
    // True when `path` can be served; the first candidate path answered true is the one read.
    virtual bool FileExists(const std::string& path) = 0;
    // The module text of `path` (empty for nothing); `debugPath` receives the name that stack
    // traces and error messages show for it.
    virtual std::string ReadFile(const std::string& path, std::string& debugPath) = 0;
    // Called once when the environment is disposed.
    virtual void Close() = 0;
};

}  // namespace Platform::Js
