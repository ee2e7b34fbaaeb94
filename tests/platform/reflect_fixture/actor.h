#pragma once

#include <string>

// Fixture for the reflection tests: a base class with a property, a field and a static field.
namespace Fixture {

class Actor {
  public:
    explicit Actor(std::string name) : name_(std::move(name)) { ++created; }
    virtual ~Actor() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string Describe() const { return name_ + " (level " + std::to_string(level) + ")"; }

    int level = 1;
    inline static int created = 0;

  private:
    std::string name_;
};

}  // namespace Fixture
