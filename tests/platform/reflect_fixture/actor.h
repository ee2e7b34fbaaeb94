#pragma once

#include <string>

#include "platform/reflect/markers.h"

// Fixture for the reflection tests: a base class with a property, a field, a static field and a
// static property.
namespace Fixture {

class Actor {
  public:
    explicit Actor(std::string name) : name_(std::move(name)) { ++created; }
    virtual ~Actor() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string Describe() const { return name_ + " (level " + std::to_string(level) + ")"; }

    QUORVEL_PROPERTY static int Population() { return created; }

    int level = 1;
    inline static int created = 0;

  private:
    std::string name_;
};

}  // namespace Fixture
