/*
 * Compares the negatives in range with the existing links each frame, makes the missing links and
 * drops the stale ones. Link and Release change the counts on both ends, and each change runs
 * listeners that may disable this pole and so empty `lines`. The steps therefore work on copies or
 * look the link up again after a callback.
 */
#include "gameplay/skill/pole/positive.h"

#include <algorithm>
#include <glm/vec2.hpp>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/skill/pole/poles.h"
#include "gameplay/skill/skill_stats.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Pole {

std::vector<Platform::Ref<Negative>> Positive::GetNps() const {
    std::vector<Platform::Ref<Negative>> linked;
    linked.reserve(lines.size());
    for (const Line& link : lines) {
        linked.push_back(link.np);
    }
    return linked;
}

void Positive::OnCreate() {
    poles = Platform::Ref<Poles>(Poles::ins());
    Pole::OnCreate();
}

// The pointer leads into `lines` and holds only until that vector changes.
Positive::Line* Positive::FindLine(const Negative* negative) {
    auto found = std::find_if(lines.begin(), lines.end(),
                              [negative](const Line& l) { return l.np.get() == negative; });
    return found == lines.end() ? nullptr : &*found;
}

void Positive::OnUpdate(float) {
    Poles* asset = poles.get();
    if (!asset) {
        return;
    }
    // The sound depends on the net change: from 2 links, one made and one dropped gives 2, 3, 2
    // and stays silent.
    int before = connectCount();
    nps = asset->GetNpInRange(glm::vec2(entity().transform().position()));
    // The frame's choice is walked on a copy: the link callbacks may run scripts, which can
    // change or replace `nps` (a public list) while the walk goes on.
    const std::vector<Platform::Ref<Negative>> chosen = nps;
    for (size_t i = chosen.size(); i-- > 0 && isActiveAndEnabled();) {
        np = chosen[i];
        Negative* negative = np.get();
        if (negative && !FindLine(negative)) {
            Link(*negative);
        }
    }
    std::vector<Platform::Ref<Negative>> linked = GetNps();
    for (size_t i = linked.size(); i-- > 0 && isActiveAndEnabled();) {
        np = linked[i];
        // An empty np means the negative is gone, so its link is dropped as well.
        if (std::find(chosen.begin(), chosen.end(), np) == chosen.end() || !np) {
            Unlink(np);
        }
    }
    if (isActiveAndEnabled() && connectCount() > before) {
        if (Common::Audio::SoundEffectAsset* sound = soundAsset.get()) {
            sound->Play();
        }
    }
}

void Positive::Link(Negative& negative) {
    Platform::Ref<Negative> ref(&negative);
    Common::Func::LineBox2D* box =
        poles.get()->GenLine(&entity().transform(), &negative.entity().transform());
    // Recorded before the count is raised, so a listener that disables this pole finds the link
    // and releases it. As `counted` is still false, that release leaves the negative's count
    // alone.
    lines.push_back({ref, Platform::Ref<Common::Func::LineBox2D>(box), false});
    ++SkillStats::ins().poleLinks;
    setConnectCount(Platform::WrapAdd(connectCount(), 1));
    // A listener may have disabled this pole, which released the link already.
    Line* link = FindLine(&negative);
    if (!link) {
        return;
    }
    // Set before the negative's listeners run: a release from inside them must lower the count
    // just raised.
    link->counted = true;
    negative.setConnectCount(Platform::WrapAdd(negative.connectCount(), 1));
}

void Positive::Unlink(const Platform::Ref<Negative>& negative) {
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&negative](const Line& l) { return l.np == negative; });
    if (found == lines.end()) {
        return;
    }
    Line link = *found;
    // Erased before Release, whose listeners could otherwise reach OnDisable and release the same
    // link twice.
    lines.erase(found);
    Release(link);
}

void Positive::Release(const Line& link) {
    setConnectCount(Platform::WrapSub(connectCount(), 1));
    Negative* negative = link.np.get();
    if (link.counted && negative) {
        negative->setConnectCount(Platform::WrapSub(negative->connectCount(), 1));
    }
    if (Common::Func::LineBox2D* box = link.line.get()) {
        Common::ObjectPool::PoolExtensions::PoolRecover(&box->entity());
    }
}

void Positive::OnDisable() {
    std::vector<Line> released;
    // Emptying `lines` first keeps callbacks from releasing these links again and lets Link notice
    // that its link is gone.
    released.swap(lines);
    for (const Line& link : released) {
        Release(link);
    }
}

}  // namespace Quorvel::Skill::Pole
