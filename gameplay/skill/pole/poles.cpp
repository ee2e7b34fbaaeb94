/*
 * Searches the registered negatives around a position and hands out pooled lines between two
 * poles. GetNpInRange filters nps into sortDistanceList, sorts that by distance and copies the
 * nearest entries to list. Both lists are overwritten by the next search, so a caller that needs
 * the result for longer has to copy it.
 */
#include "gameplay/skill/pole/poles.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/enemy/processors/settings_asset.h"
#include "gameplay/hub/env.h"

namespace Quorvel::Skill::Pole {

Poles* Poles::ins() {
    return FindSetting<Poles>("poles");
}

const std::vector<Platform::Ref<Negative>>& Poles::GetNpInRange(glm::vec2 pos) {
    sortDistanceList.clear();
    list.clear();
    // Walked from the back: together with the stable sort, the negative enabled later comes first
    // among equally distant ones.
    for (size_t i = nps.size(); i-- > 0;) {
        Negative* negative = nps[i].get();
        if (!negative || !negative->entity().activeInHierarchy()) {
            continue;
        }
        glm::vec2 at(negative->entity().transform().position());
        float distance = glm::distance(at, pos);
        if (distance <= range) {
            sortDistanceList.push_back({nps[i], distance});
        }
    }
    if (sortDistanceList.empty()) {
        return list;
    }
    std::stable_sort(
        sortDistanceList.begin(), sortDistanceList.end(),
        [](const SearchingObj& a, const SearchingObj& b) { return a.distance < b.distance; });
    // A negative maxLine becomes 0 before the cast, which would otherwise turn it into a huge
    // size. With 5 candidates, a maxLine of 3 keeps 3.
    size_t keep = std::min(sortDistanceList.size(), static_cast<size_t>(std::max(maxLine, 0)));
    for (size_t i = 0; i < keep; ++i) {
        list.push_back(sortDistanceList[i].np);
    }
    return list;
}

Common::Func::LineBox2D* Poles::GenLine(Platform::Transform* head, Platform::Transform* tail) {
    Platform::Entity* line =
        Common::ObjectPool::PoolExtensions::CreateFromPool(templateLine.get(), -1);
    if (!line) {
        return nullptr;
    }
    Env* env = Env::ins();
    if (Platform::Entity* layer = env ? env->objLayer.get() : nullptr) {
        line->transform().SetParent(&layer->transform(), false);
    }
    auto* box = line->GetComponent<Common::Func::LineBox2D>();
    if (box) {
        box->head = Platform::Ref<Platform::Entity>(head ? &head->entity() : nullptr);
        box->tail = Platform::Ref<Platform::Entity>(tail ? &tail->entity() : nullptr);
    }
    return box;
}

}  // namespace Quorvel::Skill::Pole
