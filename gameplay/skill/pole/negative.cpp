/*
 * Keeps a negative pole in the shared asset's nps list from OnEnable to OnDisable.
 */
#include "gameplay/skill/pole/negative.h"

#include <algorithm>

#include "gameplay/skill/pole/poles.h"

namespace Quorvel::Skill::Pole {

void Negative::OnCreate() {
    // Comes before Pole::OnCreate, which may disable the pole, because OnDisable does nothing
    // without the asset.
    poles = Platform::Ref<Poles>(Poles::ins());
    Pole::OnCreate();
}

void Negative::OnEnable() {
    if (Poles* asset = poles.get()) {
        asset->nps.emplace_back(this);
    }
}

void Negative::OnDisable() {
    if (Poles* asset = poles.get()) {
        auto found = std::find(asset->nps.begin(), asset->nps.end(), Platform::Ref<Negative>(this));
        if (found != asset->nps.end()) {
            asset->nps.erase(found);
        }
    }
}

}  // namespace Quorvel::Skill::Pole
