/*
 * Draws afresh on each call, so two reads may differ.
 */
#include "common/func/random_range.h"

#include "platform/core/random.h"

namespace Common::Func {

float RandomRange::val() const {
    return Platform::Random::Instance().Range(min, max);
}

}  // namespace Common::Func
