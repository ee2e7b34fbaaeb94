/*
 * Kills weak enemies that stay in a region once their life share falls below a percent. OnCreate
 * hooks OnTraval to the region's travel visits and OnDestroy detaches it; each visit filters the
 * collider, picks the percent for its type and lets Executes decide.
 */
#include "gameplay/skill/func/bullet/special/execute_on_stay.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

namespace {
// cfg::monsterType: noob 0 and lowboss 1 are the small enemies.
constexpr int kLargestExecutable = 1;
}  // namespace

bool ExecuteOnStay::Executes(float p, int hp, int maxHp) {
    // The fraction is dropped before the comparison: 31 of 200 is 15.5 but counts as 15, so a p of
    // 15.2 executes.
    int share = maxHp == 0 ? 0 : Platform::CheckedDiv(Platform::WrapMul(hp, 100), maxHp);
    return p > 0 && p > static_cast<float>(share);
}

void ExecuteOnStay::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    hooks_.travel = Guarded(this, &ExecuteOnStay::OnTraval);
    region = HookRegion(*this, hooks_);
}

void ExecuteOnStay::OnDestroy() {
    hooks_.Attach(region, false);
}

void ExecuteOnStay::OnTraval(Platform::Ref<Platform::Collider2D> col) {
    ::Quorvel::Enemy::Live* found = SpecialHit::TaggedEnemy(col);
    // The type must be 0 or 1; a negative type is refused as well as a larger one.
    if (!enabled() || !found || !SpecialHit::IsAlive(*found) || found->type() < 0 ||
        found->type() > kLargestExecutable) {
        return;
    }
    // Recorded before the threshold test, so `enemy` may name one that was not executed; a visit
    // filtered out above leaves the earlier value.
    enemy = Platform::Ref<::Quorvel::Enemy::Live>(found);
    float p = SpecialHit::PercentOr(map, found->type(), executePercent);
    if (!Executes(p, found->hp(), found->maxHp)) {
        return;
    }
    found->Execute();
    SpecialStats::ins().Note(SpecialFamily::Kill);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
