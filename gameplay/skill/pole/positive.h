#pragma once

#include <vector>

#include "common/audio/sound_effect_asset.h"
#include "common/func/line_box_2d.h"
#include "gameplay/skill/pole/negative.h"
#include "gameplay/skill/pole/pole.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Pole {

class Poles;

// A positive pole: every frame while enabled it links itself by lines to the negatives that
// `Poles.GetNpInRange` gives at its position and drops the links to those no longer given,
// counting each link on both ends. Listeners of the counts may change the pole set (enable or
// disable poles) meanwhile: the frame walks its own copies and stops once this pole is
// disabled, which has released every link.
class Positive : public Pole {
  public:
    // A link: the negative and the line drawn to it.
    struct Line {
        Platform::Ref<Negative> np;
        Platform::Ref<Common::Func::LineBox2D> line;
        bool counted = false;  // the negative's count was raised for this link
    };

    // Played once in each frame in which the link count rose (settings).
    Platform::Ref<Common::Audio::SoundEffectAsset> soundAsset;
    // The links, in the order made.
    QUORVEL_HIDDEN std::vector<Line> lines;
    // The settings asset "poles", taken when created.
    Platform::Ref<Poles> poles;
    // The negatives chosen in this frame (a copy of the search result), and the one being
    // processed.
    std::vector<Platform::Ref<Negative>> nps;
    Platform::Ref<Negative> np;

    // The linked negatives, in the order linked.
    std::vector<Platform::Ref<Negative>> GetNps() const;
    // The number of lines.
    int GetLineCount() const { return static_cast<int>(lines.size()); }

    void OnCreate() override;
    // Links to new negatives (farthest first), unlinks those out of range (last link first),
    // and plays the sound when the count rose.
    void OnUpdate(float deltaTime) override;
    // Releases every link: both counts lowered, the line back to its pool.
    void OnDisable() override;

  private:
    Line* FindLine(const Negative* negative);
    void Link(Negative& negative);
    void Unlink(const Platform::Ref<Negative>& negative);
    void Release(const Line& link);
};

}  // namespace Quorvel::Skill::Pole
