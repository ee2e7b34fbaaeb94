/*
 * Draws numbers from a PCG32 generator unless queued results are waiting. Each public draw first
 * asks TakeScripted, which counts the draw, and the generator steps only if the queue was empty.
 * The same seed and the same calls therefore give the same results.
 */
#include "platform/core/random.h"

#include "platform/core/checked.h"

namespace Platform {

Random::Random(uint64_t seed) {
    Seed(seed);
}

Random& Random::Instance() {
    static Random instance;
    return instance;
}

void Random::Seed(uint64_t seed) {
    // PCG32 (XSH RR) initialisation.
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    increment_ = (seed << 1u) | 1u;
    NextBits();
    state_ += seed;
    NextBits();
    drawCount_ = 0;
    scripted_.clear();
}

void Random::Script(std::initializer_list<double> results) {
    scripted_.insert(scripted_.end(), results.begin(), results.end());
}

uint32_t Random::NextBits() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the shift below 32; with rot 0 a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

bool Random::TakeScripted(double& out) {
    ++drawCount_;
    if (scripted_.empty()) {
        return false;
    }
    out = scripted_.front();
    scripted_.pop_front();
    return true;
}

float Random::Value() {
    double scripted = 0;
    if (TakeScripted(scripted)) {
        return static_cast<float>(scripted);
    }
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) {
    double scripted = 0;
    if (TakeScripted(scripted)) {
        return static_cast<float>(scripted);
    }
    float t = static_cast<float>(NextBits() >> 8) / static_cast<float>(0xFFFFFF);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    double scripted = 0;
    if (TakeScripted(scripted)) {
        // A scripted result is not clamped to min and max.
        return TruncateToInt(scripted);
    }
    if (max <= min) {
        return min;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales the 32 bits to the span: for Range(1, 4), bits of 0x80000000 give (2^31 * 3) >> 32 =
    // 1, so the result is 2.
    uint64_t pick = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(pick));
}

}  // namespace Platform
