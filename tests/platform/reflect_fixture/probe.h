#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

// Fixture for the serializer tests: a settings asset with a field of every kind, a value type,
// polymorphic list elements and a component that records what it held at its first hook.
namespace Fixture {

enum class Mood { Calm = 0, Angry = 2 };

struct Span {
    float from = 0;
    float to = 0;
};

class Shape {
  public:
    virtual ~Shape() = default;
    std::string label;
};

class Circle : public Shape {
  public:
    float radius = 0;
};

class Probe : public Platform::Object {
  public:
    int count = 0;
    int64_t big = 0;
    uint8_t small = 0;
    float speed = 0;
    bool flag = false;
    std::string title;
    Mood mood = Mood::Calm;
    glm::vec2 size{0};
    glm::vec3 offset{0};
    glm::vec4 tint{0};
    Span span;
    std::vector<int> numbers;
    std::vector<Span> spans;
    std::map<std::string, int> weights;
    std::map<int, std::string> names;
    std::optional<int> maybe;
    Platform::Value anything;
    Platform::Ref<Platform::Object> asset;
    std::vector<std::shared_ptr<Shape>> shapes;

    // How often OnAfterLoad ran, and how many numbers the fields held by then.
    int afterLoads = 0;
    int numbersAtAfterLoad = -1;
    void OnAfterLoad() {
        ++afterLoads;
        numbersAtAfterLoad = static_cast<int>(numbers.size());
    }
};

class Recorder : public Platform::Component {
  public:
    int limit = 0;
    Platform::Ref<Platform::Entity> target;
    Recorder* peer = nullptr;
    std::vector<Platform::Ref<Platform::Entity>> group;
    Platform::Ref<Platform::Object> asset;

    // What the fields held when OnCreate ran (-1: it has not run).
    int limitAtCreate = -1;
    bool targetAtCreate = false;
    bool peerAtCreate = false;
    int afterLoadsAtCreate = -1;
    int afterLoads = 0;
    // The limits of every Recorder in the order their OnCreate ran.
    inline static std::vector<int> createdLimits;

    void OnAfterLoad() { ++afterLoads; }
    void OnCreate() override {
        limitAtCreate = limit;
        targetAtCreate = target.get() != nullptr;
        peerAtCreate = peer != nullptr;
        afterLoadsAtCreate = afterLoads;
        createdLimits.push_back(limit);
    }
};

}  // namespace Fixture
