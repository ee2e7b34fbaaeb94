#pragma once

#include <string>

#include "common/func/counter.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A count toward a special effect: every `recount` counted events under `countKey` in the
// battle counter report the effect `type` to the script layer once. A plain settings object;
// components that count share it with the record that handed it over.
class CountEffect {
  public:
    std::string countKey;
    // The threshold; 0 or 1 report at every count.
    int recount = 0;
    // The special effect reported (a cfg::SpecialModelType id).
    int type = 0;

    // The battle counter (Env.ins.counter); nothing while no battle hub exists.
    Common::Func::Counter<std::string>* counter() const;

    // Counts `countKey`; when the new count is at least `recount`, clears the key and calls
    // JsTool.AddSpecialEffect with `type` (skipped while no script layer exists). Does
    // nothing without a battle hub.
    void Count();
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
