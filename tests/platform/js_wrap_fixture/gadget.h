#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"

// Fixture for the script wrapper tests: a plain class with a base and an interface, members of
// every kind that crosses, overloads, statics, callbacks, a task and byte arrays.
namespace WrapFixture {

// A value type: scripts get a copy on every crossing.
struct Range {
    float low = 0;
    float high = 1;
    float Width() const { return high - low; }
};

// A second registered base of Gadget: an interface it converts to.
class Labelled {
  public:
    virtual ~Labelled() = default;
    std::string label;
};

class Device {
  public:
    virtual ~Device() = default;
    int power = 0;
    std::string Kind() const { return "device " + std::to_string(power); }
};

class Gadget : public Device, public Labelled {
  public:
    Gadget() { ++alive; }
    explicit Gadget(std::string name) : name(std::move(name)) { ++alive; }
    Gadget(std::string name, int power) : name(std::move(name)) {
        this->power = power;
        ++alive;
    }
    Gadget(const Gadget& other) : Device(other), Labelled(other), name(other.name) { ++alive; }
    ~Gadget() override { --alive; }

    std::string name;
    glm::vec3 position{0};
    Range range;
    std::vector<int> levels;
    std::map<std::string, int> counts;
    std::vector<uint8_t> data;
    // A task kept in a field, as a wait handle keeps its task: read as a promise.
    Platform::Task<int> ready;
    Platform::Delegate<void(int)> rung;
    Platform::Delegate<void(int, glm::vec3)> moved;
    Platform::Delegate<int(int)> onQuery;

    int serial() const { return serial_; }
    void setSerial(int serial) { serial_ = serial; }

    std::string Pick(int n) const { return "int " + std::to_string(n); }
    std::string Pick(const std::string& text) const { return "string " + text; }
    std::string Pick(int a, int b) const { return "pair " + std::to_string(a + b); }

    void Fail(const std::string& message) { throw std::out_of_range(message); }
    // Asks the script through onQuery.
    int Ask(int question) { return onQuery.Invoke(question); }

    void Listen(Platform::Function<void(int)> listener) { rung += std::move(listener); }
    bool Unlisten(const Platform::Function<void(int)>& listener) { return rung.Remove(listener); }
    int listeners() const { return static_cast<int>(rung.count()); }
    void Ring(int times) { rung.Invoke(times); }
    void Move(int id, glm::vec3 to) { moved.Invoke(id, to); }

    std::vector<int> Squares(int count) const {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(i * i);
        }
        return out;
    }
    std::map<std::string, int> Lengths(const std::vector<std::string>& words) const {
        std::map<std::string, int> out;
        for (const std::string& word : words) {
            out[word] = static_cast<int>(word.size());
        }
        return out;
    }
    int Sum(const std::vector<uint8_t>& bytes) const {
        int sum = 0;
        for (uint8_t b : bytes) {
            sum += b;
        }
        return sum;
    }

    // A task the test completes through `pending`; asking again abandons the previous one.
    Platform::Task<int> Later() {
        pending = {};
        return pending.task();
    }

    static std::string LabelOf(const Labelled& labelled) { return "label " + labelled.label; }
    static Gadget* Same(Gadget* gadget) { return gadget; }

    inline static int made = 0;
    QUORVEL_PROPERTY static int Alive() { return alive; }

    QUORVEL_HIDDEN Platform::CompletionSource<int> pending;
    QUORVEL_HIDDEN inline static int alive = 0;

  private:
    int serial_ = 0;
};

}  // namespace WrapFixture
