#pragma once

#include <string>

namespace Common::Constant {

// The application's version, for the script layer.
class App {
  public:
    App() = delete;

    static inline std::string ver = "v1.5";
};

}  // namespace Common::Constant
