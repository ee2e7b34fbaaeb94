#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "common/func/line_box_2d.h"
#include "gameplay/skill/pole/negative.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Pole {

// The poles' shared settings (settings asset "poles"): the link radius, the most lines per
// positive pole, the line template, and the enabled negatives with the working lists of the
// search. Main thread only; several positives share the lists one after another.
class Poles : public Platform::Object {
  public:
    // A link candidate and its distance.
    struct SearchingObj {
        Platform::Ref<Negative> np;
        float distance = 0;
    };

    // Working list of the candidates of the last search.
    QUORVEL_HIDDEN std::vector<SearchingObj> sortDistanceList;
    // The link radius, world units (inclusive).
    float range = 1;
    // The most lines one positive pole keeps.
    int maxLine = 30;
    // The line object, carrying a LineBox2D.
    Platform::Ref<Platform::Entity> templateLine;
    // Every enabled negative pole, in the order they were enabled; not saved.
    QUORVEL_HIDDEN std::vector<Platform::Ref<Negative>> nps;
    // Working field.
    Platform::Ref<Negative> np;
    // The result of the last GetNpInRange, reused by every call.
    QUORVEL_HIDDEN std::vector<Platform::Ref<Negative>> list;

    // The asset "poles" of the settings lookup, or nothing.
    static Poles* ins();
    // The active enabled negatives within `range` of `pos` (x and y), nearest first, at most
    // `maxLine`; ties keep the search order. The list is the asset's own, valid until the
    // next call.
    const std::vector<Platform::Ref<Negative>>& GetNpInRange(glm::vec2 pos);
    // A line from the pool of `templateLine` (no limit) under the hub's objLayer (local
    // placement kept), from `head` to `tail`; nothing without a template or a LineBox2D. The
    // line goes back with PoolExtensions::PoolRecover.
    Common::Func::LineBox2D* GenLine(Platform::Transform* head, Platform::Transform* tail);
};

}  // namespace Quorvel::Skill::Pole
