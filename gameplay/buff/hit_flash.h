#pragma once

namespace Quorvel::Buff {

class BuffTarget;

// Adds the hit flash (kHitFlashId for kHitFlashSeconds, stack cap 0, not force-ended) to
// `target` through the full add path; nothing for no target.
void AddHitFlash(BuffTarget* target);

}  // namespace Quorvel::Buff
