/*
 * Keeps a buff tag on the hero in step with region enter and leave. Both handlers go through
 * HeroFor, which filters by the collider's tag but takes the buff holder from the hub's player,
 * not from the collider. The handlers are built at creation and attached on enabling.
 */
#include "gameplay/skill/func/bullet/special/player_region_tag.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PlayerRegionTag::OnCreate() {
    Base::OnCreate();
    region = RegionHandlers::Find(*this);
    playerBuffTarget = SpecialHit::HeroBuffs();
    hooks_.enter = Guarded(this, &PlayerRegionTag::OnEnterRegion);
    hooks_.leave = Guarded(this, &PlayerRegionTag::OnLeaveRegion);
}

void PlayerRegionTag::OnEnable() {
    Base::OnEnable();
    hooks_.Attach(region, true);
}

void PlayerRegionTag::OnDisable() {
    hooks_.Attach(region, false);
    Base::OnDisable();
}

Buff::BuffTarget* PlayerRegionTag::HeroFor(const Platform::Ref<Platform::Collider2D>& col) {
    Platform::Collider2D* collider = col.get();
    if (!collider || collider->entity().tag() != "Player") {
        return nullptr;
    }
    // The hero may have had no holder when the bullet was created, so the lookup is repeated on a
    // touch until it finds one.
    if (!playerBuffTarget) {
        playerBuffTarget = SpecialHit::HeroBuffs();
    }
    return playerBuffTarget.get();
}

void PlayerRegionTag::OnEnterRegion(Platform::Ref<Platform::Collider2D> col) {
    if (Buff::BuffTarget* hero = HeroFor(col)) {
        hero->AddTag(buffId);
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

void PlayerRegionTag::OnLeaveRegion(Platform::Ref<Platform::Collider2D> col) {
    if (Buff::BuffTarget* hero = HeroFor(col)) {
        // AddTag takes the id but EndTag takes a name, so the id is resolved through the buff
        // definitions first.
        hero->EndTag(SpecialHit::BuffName(buffId));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
