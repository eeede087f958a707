#pragma once
// Easing curves from 0 at t = 0 to exactly 1 at t = 1; spring overshoots and settles.
namespace plat {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    Spring
};

namespace Easing {
// t is clamped to 0..1.
float Evaluate(Ease ease, float t);
}  // namespace Easing

}  // namespace plat
