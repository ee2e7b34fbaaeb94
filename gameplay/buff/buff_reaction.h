#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/collections/map.h"
#include "gameplay/buff/ordered_map.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Quorvel::Buff {

class BuffTarget;

// The elemental reactions (settings asset "buffReaction"): when a buff is added to a target
// that holds a partner of it, and a special that unlocks the pair is owned (Env::HasSp), the
// pair's process runs, the held partner is force-ended and the new buff is not added. The
// registry is static and shared by every target. Loading an asset again replaces what that
// asset (by name, or the same object) registered before, instead of registering it twice.
class BuffReaction : public Platform::Object {
  public:
    // One reaction: the special that unlocks it and names it, and the two buff ids.
    class SpProcess {
      public:
        virtual ~SpProcess() = default;
        // cfg::SpecialModelType.
        int sp = 0;
        int buff1 = 0;
        int buff2 = 0;
        // The reaction on `target`; runs before the held partner ends. Asynchronous kinds
        // return at their first wait.
        virtual void Process(BuffTarget* target) { (void)target; }
    };

    // A bullet step fires one bullet of the emitter of that id in Env.emitters at the target's
    // position (Emitter::CreateBullet); an id the hub lacks fires nothing.

    // One bullet of `emitterId` at the target, then heals the hero by `recover` percent
    // (JsTool::AddHpPercent).
    class DropBulletRecover : public SpProcess {
      public:
        int emitterId = 0;
        int recover = 0;
        void Process(BuffTarget* target) override;
    };

    // One bullet of `emitterId` at the target, then buff 20008 (swim) for `swimDuration`
    // seconds, overlay 0, on every buff holder whose enemy body lies within `radius` of the
    // target, from the last found to the first.
    class DropBulletSwim : public SpProcess {
      public:
        int emitterId = 0;
        float radius = 0;
        float swimDuration = 0;
        void Process(BuffTarget* target) override;
    };

    // Shatter damage (the first "IceBroken" enemy event process, a PercentDamage), then the
    // execute of a small enemy (noob or lowboss) whose hp x 100 / maxHp is below
    // `executePercent`.
    class IceBroken1 : public SpProcess {
      public:
        int executePercent = 0;
        void Process(BuffTarget* target) override;
    };

    // Shatter damage, then `ratio` drops (JsTool::EnemyDrop) when it dealt damage and the
    // enemy is now dead or dying.
    class IceBroken2 : public SpProcess {
      public:
        int ratio = 0;
        void Process(BuffTarget* target) override;
    };

    // A timed series of bullets at the target's current position: for each entry in order, one
    // bullet of its emitter, then a wait of `duration` seconds of game time hosted on the hub
    // when above 0. An entry whose emitter the hub lacks is skipped without a wait; the series
    // stops with the hub or the target.
    class DropBullets : public SpProcess {
      public:
        class Arg {
          public:
            // The emitter id.
            int id = 0;
            // Seconds of game time to wait after this bullet.
            float duration = 0;
        };
        std::vector<Arg> emitters;
        void Process(BuffTarget* target) override;
    };

    // For a new buff id: the partner ids in the order first registered, each with the
    // specials that unlock the pair in registration order. Rebuilt at every load of a
    // reaction asset.
    static inline Common::Collections::Map<int, OrderedMap<int, std::vector<int>>> mapReaction;
    // The process of each special (the last registered wins).
    static inline Common::Collections::Map<int, std::shared_ptr<SpProcess>> mapProcess;

    std::vector<std::shared_ptr<DropBulletRecover>> sp1;
    std::vector<std::shared_ptr<DropBulletSwim>> sp2;
    std::vector<std::shared_ptr<IceBroken1>> sp3;
    std::vector<std::shared_ptr<IceBroken2>> sp4;
    std::vector<std::shared_ptr<DropBullets>> sp5;

    // The asset "buffReaction" of the settings lookup, or nothing.
    static BuffReaction* ins();

    // True when a reaction ran on `target` for the new buff `buffId` and consumed the add:
    // the first held partner (in registration order) with an owned special that has a
    // process, its specials scanned from the last to the first. Fails for a partner id
    // without a buff record.
    bool Check(BuffTarget* target, int buffId);
    // The specials of the pair (buff1, buff2) in that direction, made empty when missing.
    QUORVEL_HIDDEN static std::vector<int>& GetReactionSps(int buff1, int buff2);

    // Registers sp1 to sp5 in that order, replacing this asset's earlier registration.
    void OnAfterLoad();
};

}  // namespace Quorvel::Buff
