/*
 * Decides whether an item that enters the trigger is touched. An empty filter touches it at once;
 * otherwise TakeTurn may refuse first, and only then is the item's class looked up and tested
 * against flags.
 */
#include "gameplay/item/item_trigger.h"

#include "config/cfg/cfg_item.h"
#include "config/loader/config.h"
#include "config/runtime/errors.h"
#include "gameplay/item/collected_part.h"
#include "gameplay/item/iitem.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quorvel::Item {

void ItemTrigger::AddItemType(int cls) {
    itemTypes.push_back(cls);
    flags.Set(cls);
}

void ItemTrigger::OnAfterLoad() {
    for (auto it = itemTypes.rbegin(); it != itemTypes.rend(); ++it) {
        flags.Set(*it);
    }
}

void ItemTrigger::OnTriggerEnter(Platform::Collider2D& other) {
    IItem* item = CollectedPart<IItem>(other.entity());
    if (!item) {
        return;
    }
    if (itemTypes.empty()) {
        item->Touch();
        return;
    }
    if (!TakeTurn()) {
        return;
    }
    int cls = 0;
    try {
        cls = static_cast<int>(GamePlay::Setting::Config::cfg_item()->Get(item->id()).Cls());
    } catch (const cfg::ConfigException& error) {
        Platform::Log::ErrorF("ItemTrigger: no item {} in the item table: {}", item->id(),
                              error.what());
        return;
    }
    if (flags.Has(cls)) {
        item->Touch();
    }
}

// With interval 0.5 and the last turn at 10.0, an entry at 10.3 is refused and leaves
// lastGetSecond alone, so refusals do not lengthen the wait; one at 10.5 passes.
bool ItemTriggerInterval::TakeTurn() {
    auto now = static_cast<float>(world().time().time());
    if (now - lastGetSecond < interval) {
        return false;
    }
    lastGetSecond = now;
    return true;
}

}  // namespace Quorvel::Item
