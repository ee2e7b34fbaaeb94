#pragma once

namespace Quorvel::Buff {

// Buff ids that the battle code adds or tests by itself; each needs a buff record and a
// definition in BuffData.
inline constexpr int kFrozenId = 20003;
// 0.15 s, stack cap 0, not force-ended: on every hit of an enemy and every damage to the hero.
inline constexpr int kHitFlashId = 20006;
inline constexpr float kHitFlashSeconds = 0.15f;
inline constexpr int kParalysisId = 20007;
inline constexpr int kSwimId = 20008;
// Left behind by a thaw; its overlay shortens the next freezes. Its definition's name must be
// kFrozenWeakName.
inline constexpr int kFrozenWeakId = 20020;
inline constexpr const char* kFrozenWeakName = "FrozenWeak";

}  // namespace Quorvel::Buff
