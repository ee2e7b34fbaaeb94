#pragma once

#include <string>
#include <vector>

#include "common/collections/map.h"

namespace Quorvel::Data {

// The static buff catalogue, written by the script layer: buff id to the name under which the
// buff is held and the class types (cfg::BuffClassType) that become its effects.
class BuffData {
  public:
    class Data {
      public:
        // The key on a target and the suffix of the "AddBuff_" / "EndBuff_" events.
        std::string buffName;
        // cfg::BuffClassType values; each becomes one effect.
        std::vector<int> types;
    };

    // Buff id to definition; a missing id reads as none. Filled by the script layer.
    static inline Common::Collections::Map<int, Data> cfgs;

    // The definition of `id`, or nullptr; valid until `cfgs` changes. The first time an id is
    // read, its name is compared with the `Model` of its buff record and a mismatch is logged
    // (once per id and name), since the code reaches buffs both ways.
    static const Data* Find(int id);
};

}  // namespace Quorvel::Data
