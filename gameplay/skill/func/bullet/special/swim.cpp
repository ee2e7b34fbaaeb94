/*
 * Gives an enemy touched by the bullet the swim buff, for a time picked by its monster type.
 * OnCreate fills a map of duration getters; OnBulletTrigger looks the enemy's type up there, adds
 * the buff and then fires the bullet's add-buff event. The map holds getters and not numbers, so a
 * later change to noobTime or eliteTime counts from the next hit.
 */
#include "gameplay/skill/func/bullet/special/swim.h"

#include "common/func/class_pool.h"
#include "gameplay/buff/buff_ids.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/tool.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

namespace {
// cfg::monsterType values.
constexpr int kNoob = 0;
constexpr int kLowboss = 1;
constexpr int kFinalboss = 2;
}  // namespace

void Swim::OnCreate() {
    Base::OnCreate();
    // A script may keep a copy of a time function: once the component is destroyed it
    // answers 0.
    auto timeOf = [self = Platform::Ref<Swim>(this)](float Swim::*time) {
        return [self, time] {
            const Swim* swim = self.get();
            return swim ? swim->*time : 0.0f;
        };
    };
    timeFuncs.Set(kNoob, timeOf(&Swim::noobTime));
    timeFuncs.Set(kLowboss, timeOf(&Swim::eliteTime));
    timeFuncs.Set(kFinalboss, timeOf(&Swim::eliteTime));
}

void Swim::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy || enemy->isDying() || enemy->hp() <= 0 || !enemy->buffTarget) {
        return;
    }
    Platform::Function<float()> time;
    // A type without an entry, or with an empty function, ends the hit here with no buff, event or
    // note.
    if (!timeFuncs.TryGetValue(enemy->type(), time) || !time) {
        return;
    }
    float seconds = time();
    // Both refs are taken before AddBuff, so the check after it can tell whether the bullet or the
    // enemy went away during the call.
    Platform::Ref<Skill::Bullet> alive(owner);
    Platform::Ref<::Quorvel::Enemy::Live> target(enemy);
    enemy->buffTarget->AddBuff(Common::Func::ClassPool::Create<Buff::Tool::AddBuffArg>(
        [seconds](Buff::Tool::AddBuffArg& arg) {
            arg.id = Buff::kSwimId;
            arg.duration = seconds;
            arg.overlay = 0;
        }));
    if (alive && target) {
        SpecialHit::FireAddBuff(*alive, *target, Buff::kSwimId);
    }
    SpecialStats::ins().Note(SpecialFamily::Buff);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
