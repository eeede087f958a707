/*
 * Draws the eight briefing pictures in code, with no source images. Each subject is a point test
 * joined from a few primitives, and one shared routine samples that test into a coverage map, then
 * colours each pixel from the map and its neighbours. A subject is therefore a flat silhouette:
 * overlapping parts merge without a line between them, and a detail shows only where it sticks out
 * of the rest or is cut away from it. The tests keep no state, so the pictures do not depend on
 * each other or on their order.
 */
#include "BriefingImages.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace texgen {
namespace {

// 16:9, so x runs to about 1.78 either side of the centre while y runs to 1. One unit is 180
// pixels both ways.
constexpr int kW = 640, kH = 360;
constexpr float kAspect = float(kW) / float(kH);

// Whether a point of the picture is inside the subject; x in -aspect..aspect, y in -1..1, y up.
using Shape = std::function<bool(float x, float y)>;

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// hw and hh are half sizes from the centre, and the border counts as inside.
bool Box(float x, float y, float cx, float cy, float hw, float hh) {
    return std::fabs(x - cx) <= hw && std::fabs(y - cy) <= hh;
}
bool Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}
// A triangle by its corners.
bool Tri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    // Twice the signed area of p, q and the point: positive to the left of the line from p to q,
    // negative to the right, zero on it.
    auto side = [&](float px, float py, float qx, float qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    // Inside means no two sides disagree in sign, so the corners may run either way round, as
    // mirrored claws and wings need. A zero counts as neither sign, which keeps the edges inside.
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
// The width shrinks evenly to a point at both ends: with hw 0.16 and hh 0.62, the half width at
// 0.31 above the centre is 0.08.
bool Diamond(float x, float y, float cx, float cy, float hw, float hh) {
    return std::fabs(x - cx) / hw + std::fabs(y - cy) / hh <= 1;
}

// The schematic: the subject's coverage sampled 3 x 3 a pixel, its outline where the coverage
// changes within two pixels, over a navy grid darkening to the edges.
Rgba Draw(const Shape& inside, float fillR, float fillG, float fillB) {
    // The whole map is filled before any colouring, because the outline looks at pixels to the
    // right and below as well as those already passed.
    std::vector<float> cover(size_t(kW) * kH);
    for (int py = 0; py < kH; ++py) {
        for (int px = 0; px < kW; ++px) {
            int hits = 0;
            for (int s = 0; s < 9; ++s) {
                // Samples sit at 1/6, 1/2 and 5/6 of the pixel. Scaling x by the aspect keeps
                // units square, so equal radii give a round circle; y is flipped because row 0 is
                // the top.
                const float x = ((float(px) + (float(s % 3) + 0.5f) / 3) / kW * 2 - 1) * kAspect;
                const float y = 1 - (float(py) + (float(s / 3) + 0.5f) / 3) / kH * 2;
                hits += inside(x, y) ? 1 : 0;
            }
            cover[size_t(py) * kW + size_t(px)] = float(hits) / 9;
        }
    }
    Rgba img(kW, kH);
    for (int py = 0; py < kH; ++py) {
        for (int px = 0; px < kW; ++px) {
            // Unlike the sampling above, x is not scaled by the aspect here, so the darkening
            // follows the frame: 1 at the centre, about 0.65 in the corners.
            const float x = (float(px) + 0.5f) / kW * 2 - 1, y = 1 - (float(py) + 0.5f) / kH * 2;
            const float vignette = 1 - 0.35f * (x * x + y * y) / 2;
            float r = 0.04f * vignette, g = 0.09f * vignette, b = 0.18f * vignette;
            if (px % 32 == 0 || py % 32 == 0) {
                r += 0.03f;
                g += 0.07f;
                b += 0.1f;
            }
            const float c = cover[size_t(py) * kW + size_t(px)];
            float lo = c, hi = c;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    // Clamping repeats the border pixels, so a subject cut off by the frame gets
                    // no outline along the cut.
                    const int qx = std::clamp(px + dx, 0, kW - 1), qy = std::clamp(py + dy, 0, kH - 1);
                    const float q = cover[size_t(qy) * kW + size_t(qx)];
                    lo = std::min(lo, q);
                    hi = std::max(hi, q);
                }
            }
            // A coverage step of 2/3 or more gives the full line. Pixels the subject does not
            // touch get 0.6 of it, so the line is softer on its outer side.
            const float edge = Clamp01((hi - lo) * 1.5f) * (c > 0 ? 1.0f : 0.6f);
            // Even full coverage keeps a fifth of the background, so the grid shows faintly
            // through the fill. The outline is blended afterwards, and at edge 1 it replaces the
            // fill entirely.
            r = r + (fillR - r) * c * 0.8f;
            g = g + (fillG - g) * c * 0.8f;
            b = b + (fillB - b) * c * 0.8f;
            r += (0.75f - r) * edge;
            g += (0.95f - g) * edge;
            b += (1.0f - b) * edge;
            img.Set(px, py, r, g, b, 1);
        }
    }
    return img;
}

}  // namespace

std::vector<BriefingImages::Picture> BriefingImages::All() {
    std::vector<Picture> out;
    // Shards of crystal growing from a rock shelf.
    out.push_back({"Volatile crystals", Draw(
                                            [](float x, float y) {
                                                // The crystals' lower tips reach -0.8 or below, into
                                                // the shelf at -0.82 to -0.62, so they join it as
                                                // one outline.
                                                return Box(x, y, 0, -0.72f, 1.2f, 0.1f) ||
                                                       Diamond(x, y, -0.55f, -0.2f, 0.16f, 0.62f) ||
                                                       Diamond(x, y, -0.2f, -0.05f, 0.2f, 0.8f) ||
                                                       Diamond(x, y, 0.18f, -0.25f, 0.15f, 0.55f) ||
                                                       Diamond(x, y, 0.5f, -0.1f, 0.18f, 0.7f) ||
                                                       Diamond(x, y, 0.82f, -0.4f, 0.12f, 0.4f);
                                            },
                                            0.55f, 0.25f, 0.6f)});
    // A long hull with a tank, a bridge at the back and two collector arms reaching forward.
    out.push_back({"Harvester", Draw(
                                    [](float x, float y) {
                                        // The upright bar at 0.85 ties the arms to the hull, which
                                        // reaches only 0.16 up and down while the arms lie at
                                        // 0.32.
                                        return Box(x, y, 0, 0, 0.9f, 0.16f) ||
                                               Ellipse(x, y, -0.2f, 0, 0.45f, 0.3f) ||
                                               Box(x, y, -0.85f, 0.2f, 0.12f, 0.12f) ||
                                               Box(x, y, 1.1f, 0.32f, 0.3f, 0.04f) ||
                                               Box(x, y, 1.1f, -0.32f, 0.3f, 0.04f) ||
                                               Box(x, y, 0.85f, 0, 0.04f, 0.34f);
                                    },
                                    0.3f, 0.4f, 0.45f)});
    // A round body with three claws below.
    out.push_back({"Mining drone", Draw(
                                       [](float x, float y) {
                                           return Ellipse(x, y, 0, 0.15f, 0.4f, 0.4f) ||
                                                  Tri(x, y, -0.25f, -0.15f, -0.15f, -0.2f, -0.55f, -0.75f) ||
                                                  Tri(x, y, 0.25f, -0.15f, 0.15f, -0.2f, 0.55f, -0.75f) ||
                                                  Box(x, y, 0, -0.5f, 0.04f, 0.3f) ||
                                                  Box(x, y, 0, 0.62f, 0.04f, 0.1f);
                                       },
                                       0.45f, 0.35f, 0.25f)});
    // A wide delta wing round a bulky body, seen from above, nose up.
    out.push_back({"Bomber", Draw(
                                 [](float x, float y) {
                                     // The second triangle cuts a notch in the trailing edge. The
                                     // body is added after the cut, so it runs on through the
                                     // notch.
                                     return (Tri(x, y, 0, 0.85f, -1.1f, -0.55f, 1.1f, -0.55f) &&
                                             !Tri(x, y, 0, -0.2f, -0.5f, -0.6f, 0.5f, -0.6f)) ||
                                            Ellipse(x, y, 0, 0.05f, 0.18f, 0.7f);
                                 },
                                 0.5f, 0.2f, 0.2f)});
    // A long spine carrying four cargo containers, the bridge and drive at the back.
    out.push_back({"Allied freighter", Draw(
                                           [](float x, float y) {
                                               bool cargo = false;
                                               // Centres at -0.45, -0.03, 0.39 and 0.81: each
                                               // container is 0.36 wide, leaving gaps of 0.06 where
                                               // only the spine shows.
                                               for (int i = 0; i < 4; ++i)
                                                   cargo = cargo || Box(x, y, -0.45f + 0.42f * float(i), 0,
                                                                        0.18f, 0.26f);
                                               return Box(x, y, 0, 0, 1.25f, 0.06f) || cargo ||
                                                      Box(x, y, -1.05f, 0.05f, 0.16f, 0.3f) ||
                                                      Tri(x, y, 1.25f, 0.12f, 1.25f, -0.12f, 1.45f, 0);
                                           },
                                           0.2f, 0.45f, 0.3f)});
    // A capital ship: a long wedge with a command tower and engine blocks.
    out.push_back({"Valiant", Draw(
                                  [](float x, float y) {
                                      return Tri(x, y, 1.5f, -0.1f, -1.1f, 0.25f, -1.1f, -0.35f) ||
                                             Box(x, y, -0.55f, 0.32f, 0.2f, 0.14f) ||
                                             Box(x, y, -0.5f, 0.5f, 0.06f, 0.1f) ||
                                             Box(x, y, -1.22f, 0.1f, 0.12f, 0.1f) ||
                                             Box(x, y, -1.22f, -0.2f, 0.12f, 0.1f);
                                  },
                                  0.3f, 0.35f, 0.55f)});
    // An asteroid with a base dug in under a dome of shield, its generator low on the left where
    // the briefing rings it (-0.26, -0.175 half-widths of the frame from the centre).
    out.push_back({"Enemy base with shield",
                   Draw(
                       [](float x, float y) {
                           // Dividing x widens the rock by 15%. Its radius stays between 0.52 and
                           // 0.72, at most about 0.83 across, so it never touches the shield ring,
                           // which starts at 0.86.
                           const float r = std::hypot(x / 1.15f, y);
                           // The angle jumps from pi to -pi on the left; the whole-number factors
                           // 5 and 11 make the bumps meet there without a step.
                           const float angle = std::atan2(y, x);
                           const bool rock =
                               r < 0.62f + 0.06f * std::sin(angle * 5) + 0.04f * std::sin(angle * 11 + 1);
                           const bool shield = std::fabs(std::hypot(x, y) - 0.88f) < 0.02f;
                           // Both offsets are in half-widths, so y is scaled by the aspect too,
                           // giving about (-0.46, -0.31). Moving the generator means moving the
                           // briefing's ring with it.
                           const float gx = -0.26f * kAspect, gy = -0.175f * kAspect;
                           const bool pit = Box(x, y, gx, gy, 0.1f, 0.08f),
                                      generator = Box(x, y, gx, gy, 0.05f, 0.035f);
                           const bool hangar = Box(x, y, 0.2f, 0.15f, 0.22f, 0.08f);
                           // The generator is added after the pit is cut, so it stands clear with
                           // a gap of about 8 pixels round it; inside solid rock it would vanish.
                           return (rock && !hangar && !pit) || generator || shield;
                       },
                       0.45f, 0.3f, 0.35f)});
    // The player's fighter from above, nose up, with the shield breaker slung under it.
    out.push_back({"Korvane for shield breaker",
                   Draw(
                       [](float x, float y) {
                           // The last box is the breaker. Only its part ahead of the wing shows,
                           // from about -0.17 to 0.12 in y; the rest merges into the wing.
                           return Tri(x, y, 0, 0.9f, -0.2f, -0.5f, 0.2f, -0.5f) ||
                                  Tri(x, y, 0, 0.2f, -0.85f, -0.55f, 0.85f, -0.55f) ||
                                  Box(x, y, 0, -0.62f, 0.14f, 0.1f) || Box(x, y, 0.42f, -0.2f, 0.05f, 0.32f);
                       },
                       0.25f, 0.45f, 0.5f)});
    return out;
}

}  // namespace texgen
