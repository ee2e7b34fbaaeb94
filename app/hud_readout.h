#pragma once

#include <cstdint>
#include <string>

namespace Platform {
class World;
}

namespace Quorvel::App {

// What the screen of the running game shows, as one line of text for a person reading the
// runner's output: "loading 64% "tip"" while the loading screen is up; "clock 01:15 | numbers
// 21, 68 (crit)" in a battle, then the skill button's state ("| skill 2 cd 12.3"), with "| paused"
// or "| time scale 0.01" when the game does not run at its normal scale; empty when neither shows.
// Sprite digits read as the digits.
std::string HudLine(Platform::World& world);

// Prints HudLine ("hud: " first) every `everyFrames` frames when it changed since the last
// print.
class HudPrinter {
  public:
    explicit HudPrinter(int64_t everyFrames);
    // Call after each tick with the frame just ticked.
    void Watch(Platform::World& world, int64_t frame);

  private:
    int64_t everyFrames_;
    std::string last_;
};

}  // namespace Quorvel::App
