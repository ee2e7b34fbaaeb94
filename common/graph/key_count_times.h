#pragma once

#include <cstdint>
#include <string>

#include "common/func/counter.h"
#include "platform/reflect/markers.h"

namespace Common::GraphFunc {

// Counts `add` into `key` of `counter` and returns how many whole multiples of `recount` the
// new total a reached: 0 while a is below `recount`; otherwise the key is reset to a mod
// `recount` and a / `recount` is returned (so a `recount` of -1 sets the key to 0 and returns
// -a). A `recount` of 0 leaves the total as counted and returns 0. 32-bit arithmetic that
// wraps. The skill graph facade's counter operations are built on it.
QUORVEL_HIDDEN int32_t KeyCountTimes(Func::Counter<std::string>& counter, const std::string& key,
                                     int32_t recount, int32_t add);

}  // namespace Common::GraphFunc
