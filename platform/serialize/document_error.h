#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Serialize {

// A document that cannot be read, with one message naming the file, the JSON path and what was
// expected ("scenes/boot.json: objects[0].name: expected a string, found 3").
class DocumentError : public std::runtime_error {
  public:
    explicit DocumentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Platform::Serialize
