#pragma once

#include <memory>
#include <string>

#include "config/loader/config.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

// The buff record of `buffId` with its table kept alive; fails with the table's error when
// there is none.
struct QUORVEL_HIDDEN BuffRecord {
    explicit BuffRecord(int buffId)
        : table(GamePlay::Setting::Config::cfg_buff()), record(table->Get(buffId)) {}

    // The name under which the buff is held.
    std::string Model() const { return std::string(record.Model()); }

    std::shared_ptr<const cfg::cfg_buff> table;
    const cfg::buff& record;
};

}  // namespace Quorvel::Buff
