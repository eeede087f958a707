#pragma once
// Turns lines, trails and particles into camera-facing triangles: a line or trail is a ribbon
// through its points, its width and colour blended from start to end; each live particle of a
// system is a square sprite. Particles are not stored: particle k leaves at k / emissionRate
// along a fixed pseudo-random direction in a 25-degree cone about the system's forward axis and
// flies at startSpeed, so the picture follows the system's clock alone.
#include <vector>

#include "platform/desktop/FlatVertex.h"
#include "platform/math/Vector3.h"

namespace plat {

class LineRenderer;
class ParticleSystem;
class TrailRenderer;

class EffectGeometry {
public:
    static constexpr int kMaxParticles = 2000;  // per system and frame
    static constexpr float kConeDegrees = 25;

    // `eye`: the camera's position; ribbons and sprites face it.
    static void AddLine(const LineRenderer& line, Vector3 eye, std::vector<FlatVertex>& out);
    static void AddTrail(const TrailRenderer& trail, Vector3 eye, std::vector<FlatVertex>& out);
    static void AddParticles(const ParticleSystem& system, Vector3 eye, Vector3 cameraUp,
                             std::vector<FlatVertex>& out);
    // Where particle k of a system flies, unit length, in the system's own space.
    static Vector3 ParticleDirection(unsigned k);
};

}  // namespace plat
