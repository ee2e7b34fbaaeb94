/*
 * Rebuilds the whole gauge on each value change. The old separators leave the layout and go back
 * to the pool first, so the pool can hand them out again and the layout does not hold old and new
 * ones together. New separators are then placed in order, and the part cell goes last.
 */
#include "common/ui/progress_grid.h"

#include <cmath>

#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace Common::UI {

void ProgressGrid::setVal(float value) {
    _val = std::isfinite(value) ? value : 0.0f;
    Platform::Transform& own = transform();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // A reference whose object is gone gives null and is skipped.
        if (Platform::Entity* line = it->get()) {
            line->transform().SetParent(&own, false);
            if (pool) {
                pool->Recover(line);
            }
        }
    }
    lines.clear();
    if (empty) {
        empty->transform().SetParent(&own, false);
    }
    if (min <= 0) {
        Platform::Log::ErrorF("ProgressGrid '{}': the value of one cell must be above 0, not {}",
                              entity().name(), min);
        return;
    }
    const float cell = static_cast<float>(min);
    const float rest = std::fmod(_val, cell);
    // A part cell counts as one more: _val 7 with min 2 gives 3 whole cells and rest 1, so 4 cells
    // and 3 separators.
    int64_t cells = Platform::TruncateToInt(_val / cell) + (rest > 0 ? 1 : 0);
    if (cells - 1 > kMaxLines) {
        Platform::Log::WarningF("ProgressGrid '{}': {} cells, showing the first {} separators",
                                entity().name(), cells, kMaxLines);
        // One cell more than separators, as the loop below starts at 1.
        cells = kMaxLines + 1;
    }
    Platform::Transform* parent = layout ? &layout->transform() : nullptr;
    for (int64_t i = 1; i < cells && pool && parent; ++i) {
        Platform::Entity* line = pool->Get();
        if (!line) {
            break;  // the pool's limit
        }
        line->transform().SetParent(parent, false);
        line->transform().setLocalPosition({0, 0, 0});
        // Testing split first avoids a modulo by zero. With split 10, separators 10, 20 and so on
        // are tall.
        float height = split != 0 && i % split == 0 ? 1.0f : 0.5f;
        line->transform().setLocalScale({1, height, 1});
        lines.emplace_back(line);
    }
    if (empty && parent) {
        Platform::Transform& last = empty->transform();
        last.SetParent(parent, false);
        // `empty` is already a child here and is counted, so the last index is childCount - 1.
        last.SetSiblingIndex(static_cast<int>(parent->childCount()) - 1);
        last.setLocalPosition({0, 0, 0});
        glm::vec3 scale = last.localScale();
        // 7 with min 2 gives 1 / 2 = 0.5; 8 leaves no rest and gives a full cell.
        scale.x = rest != 0 ? rest / cell : 1.0f;
        last.setLocalScale(scale);
        empty->entity().SetActive(true);
    }
}

}  // namespace Common::UI
