/*
 * Decides percentage rolls through one shared helper that settles certain outcomes before drawing.
 */
#include "common/func/chance.h"

#include "platform/core/random.h"

namespace Common::Func {

namespace {

bool Roll(float percent) {
    if (percent >= 100) {
        return true;
    }
    if (!(percent > 0)) {  // NaN fails like 0
        return false;
    }
    return Platform::Random::Instance().Range(0.0f, 100.0f) < percent;
}

}  // namespace

// Draws separately from pass, so calling both on one chance can give matching answers.
bool Chance::skip() const {
    return !Roll(val);
}

bool Chance::pass() const {
    return Roll(val);
}

bool Chance::operator[](float percent) const {
    return Roll(percent);
}

}  // namespace Common::Func
