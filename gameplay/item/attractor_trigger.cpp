/*
 * Hands each attractable item that enters the magnet's collider to MarkToAttract with this object
 * as its destination, and ignores other colliders.
 */
#include "gameplay/item/attractor_trigger.h"

#include "gameplay/item/attractable_item.h"
#include "gameplay/item/collected_part.h"
#include "platform/core/entity.h"

namespace Quorvel::Item {

void AttractorTrigger::OnTriggerEnter(Platform::Collider2D& other) {
    if (auto* item = CollectedPart<AttractableItem>(other.entity())) {
        item->MarkToAttract(&entity(), true);
    }
}

}  // namespace Quorvel::Item
