#include "common/graph/key_count_times.h"

#include "platform/core/checked.h"

namespace Common::GraphFunc {

int32_t KeyCountTimes(Func::Counter<std::string>& counter, const std::string& key, int32_t recount,
                      int32_t add) {
    int32_t total = counter.CountVal(key, add);
    if (recount == 0 || total < recount) {
        return 0;
    }
    // recount is not 0 here, and a remainder by -1 is 0 (INT_MIN % -1 would overflow).
    int32_t rest = recount == -1 ? 0 : total % recount;
    counter.ClearCount(key);
    counter.CountVal(key, rest);
    return Platform::CheckedDiv(total, recount);
}

}  // namespace Common::GraphFunc
