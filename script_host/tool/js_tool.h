#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/core/delegate.h"
#include "platform/reflect/markers.h"

namespace Quorvel {

// The table of callbacks through which gameplay asks the script layer for values and reports
// changes to it. The script layer assigns the callbacks once its environment exists; until
// then each has a harmless default: questions answer 0, the model question answers no text
// (std::nullopt; an empty string is a text, the name ""), reports do nothing. Identifiers are
// ints, positions world positions. Main thread only.
class JsTool {
  public:
    // Nothing while JsManager::Ins is missing or has no environment; otherwise the one
    // instance, made with the defaults on the first such request and never replaced, so a new
    // environment finds the callbacks the previous bundle assigned.
    static JsTool* ins();

    // Attribute `attr` of emitter `id`.
    Platform::Function<float(int, std::string)> GetEmitterAttr = [](int, std::string) {
        return 0.0f;
    };
    // Attribute `attr` of the hero.
    Platform::Function<float(std::string)> GetRoleAttr = [](std::string) { return 0.0f; };
    // Attribute `attr` of buff `id`.
    Platform::Function<float(int, std::string)> GetBuffAttr = [](int, std::string) { return 0.0f; };
    // Final attribute `attr` of bullet `bid` fired by emitter `eid`.
    Platform::Function<float(int, int, std::string)> GetFinalBulletAttr =
        [](int, int, std::string) { return 0.0f; };
    // A buff's overlay was set (buff id).
    Platform::Function<void(int)> BuffRefresh = [](int) {};
    // A buff's overlay count changed (buff id, new overlay).
    Platform::Function<void(int, int)> AddBuffEffect = [](int, int) {};
    // A buff that had shown an effect ended (buff id).
    Platform::Function<void(int)> RemoveBuffEffect = [](int) {};
    // Special mechanism `sid` produced its effect.
    Platform::Function<void(int)> AddSpecialEffect = [](int) {};
    // The same with a count (sid, count).
    Platform::Function<void(int, int)> AddSpecialEffectWithCount = [](int, int) {};
    // Special mechanism `sid` withdraws its effect.
    Platform::Function<void(int)> RemoveSpecialEffect = [](int) {};
    // The bullet model name of emitter `eid`; std::nullopt for no text.
    Platform::Function<std::optional<std::string>(int)> GetEmitterBulletModel =
        [](int) -> std::optional<std::string> { return std::nullopt; };
    // Monster `id` drops its loot at `pos`.
    Platform::Function<void(int, glm::vec3)> EnemyDrop = [](int, glm::vec3) {};
    // Adds `num` gold.
    Platform::Function<void(int)> AddGold = [](int) {};
    // Heals the hero by `num` points.
    Platform::Function<void(int)> AddHp = [](int) {};
    // Heals the hero by `num` percent.
    Platform::Function<void(int)> AddHpPercent = [](int) {};
    // Adds `num` extra hit points.
    Platform::Function<void(int)> AddExtraHp = [](int) {};
    // Drops a random holy item at `pos` (id, pos).
    Platform::Function<void(int, glm::vec3)> DropRandHoly = [](int, glm::vec3) {};
    // Drops a random holy item anywhere (id).
    Platform::Function<void(int)> DropRandHolyAnyWhere = [](int) {};

    // Gives every callback its default again; for tests, which run many bundles in one
    // process where a game runs one.
    QUORVEL_HIDDEN void ResetCallbacks() { *this = JsTool(); }

  private:
    JsTool() = default;

    // Never destroyed: it lives until the process ends.
    static inline JsTool* _ins = nullptr;
};

}  // namespace Quorvel
