/*
 * Turns a linear time fraction into eased progress. Evaluate settles the two ends itself and
 * passes what lies strictly between them to EvaluateInside, which holds one formula per curve. The
 * formulas work in double and the result is narrowed to float at the end. Nothing is stored
 * between calls.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace Platform {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;             // overshoot of the Back curves (about 10%)
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot on each half
constexpr double kElastic = 2 * kPi / 3;      // one oscillation per 0.3 of the time
constexpr double kElasticInOut = 2 * kPi / 4.5;

// Four parabolas of equal steepness, each shifted sideways and raised so that neighbours meet at
// 1. At t = 1 / d the first gives n / (d * d) = 1 and the second n * 0.25 / (d * d) + 0.75 = 1,
// since n equals d * d.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double EvaluateInside(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The first half is the In shape at half size and the second its mirror image: t =
            // 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5
                       ? std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                       : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) +
                          2) /
                             2;
        case Ease::InElastic:
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5
                       ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) /
                             2
                       : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut) /
                                 2 +
                             1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators, which then acts as linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) {
        // The negated test also sends NaN here, which `t <= 0` would let through.
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return static_cast<float>(EvaluateInside(ease, t));
}

}  // namespace Platform
