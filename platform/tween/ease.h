#pragma once

namespace Platform {

// The shape of a tween's progress over time. "In" starts slow, "Out" ends slow, "InOut" does
// both; Back overshoots, Elastic oscillates past the end, Bounce rebounds off it.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing a tween has unless it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress at time fraction `t`: exactly 0 at t <= 0 and exactly 1 at t >= 1; Back and
// Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

}  // namespace Platform
