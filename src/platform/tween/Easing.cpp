/*
 * Maps a time fraction to eased progress with closed formulas, settling both ends first so that
 * rounding cannot move them.
 */
#include "platform/tween/Easing.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace plat::Easing {

float Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return t * t;
        case Ease::EaseOutQuad:
            return t * (2 - t);
        case Ease::EaseInOutQuad:
            // The halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::EaseInCubic:
            return t * t * t;
        case Ease::EaseOutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::EaseInOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::Spring: {
            // A damped wave over the straight line: overshoots a little, settles on 1.
            float s = std::sin(t * Mathf::PI * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t;
            // The gain falls from 2.2 towards 1; at t = 0.5 the result is already about 1.05.
            return s * (1 + 1.2f * (1 - t));
        }
    }
    return t;
}

}  // namespace plat::Easing
