#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/routine.h"

// Fixture for the graph runtime tests: a component with a field, a property, operations (one
// that throws, one that returns a routine, one that returns a scene object) and statics.
namespace Fixture {

class Gauge : public Platform::Component {
  public:
    int hits = 0;
    std::vector<std::string> notes;
    inline static int total = 0;

    float level() const { return level_; }
    void setLevel(float level) { level_ = level; }

    // Adds `amount` to `hits`; the new count.
    int Hit(int amount) {
        hits += amount;
        total += amount;
        return hits;
    }
    int Hit() { return Hit(1); }
    void Note(const std::string& text) { notes.push_back(text); }
    // Throws std::runtime_error with `why`.
    void Break(const std::string& why) { throw std::runtime_error(why); }
    std::vector<int> Range(int count) const {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(i);
        }
        return values;
    }
    // A new scene object named `name`.
    Platform::Entity* Spawn(const std::string& name) { return world().CreateEntity(name); }
    // A routine that waits `frames` frames and then notes "done".
    Platform::Routine WaitThenNote(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await Platform::NextFrame();
        }
        notes.push_back("done");
    }

    static int Twice(int value) { return value * 2; }

  private:
    float level_ = 0;
};

}  // namespace Fixture
