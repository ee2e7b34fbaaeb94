#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace Platform {

// The one source of randomness for game code. Deterministic for a given seed.
// Tests can queue exact results: each queued value is returned, in order, by the next draws
// (of any form) before the generator is used again.
class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed);

    // The process-wide instance that game code draws from.
    static Random& Instance();

    void Seed(uint64_t seed);
    // Queues exact results for the next draws.
    void Script(std::initializer_list<double> results);
    void ClearScript() { scripted_.clear(); }
    size_t scriptedLeft() const { return scripted_.size(); }
    // Number of draws made since the last Seed (scripted ones included).
    uint64_t drawCount() const { return drawCount_; }

    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max): the top is excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform float in [0, 1].
    float Value();

  private:
    uint32_t NextBits();
    bool TakeScripted(double& out);

    uint64_t state_ = 0;
    uint64_t increment_ = 0;
    std::deque<double> scripted_;
    uint64_t drawCount_ = 0;
};

}  // namespace Platform
