#include "common/func/loop_count.h"

#include <cstdint>

#include "platform/core/checked.h"

namespace Common::Func {

// In 64 bits, so that a count at the ends of the int range cannot overflow.
LoopCount& LoopCount::operator++() {
    int64_t next = int64_t{count} + 1;
    count = next >= length ? 0 : static_cast<int>(next);
    return *this;
}

LoopCount& LoopCount::operator--() {
    int64_t next = int64_t{count} - 1;
    count = next <= 0 ? Platform::WrapSub(length, 1) : static_cast<int>(next);
    return *this;
}

}  // namespace Common::Func
