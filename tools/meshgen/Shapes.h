#pragma once
// The game's generated meshes, each from a few numbers: ship hulls lofted along +z with swept
// wings, asteroids as spheres pushed in and out by seeded bumps, projectiles as slim lofts.
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace meshgen {

struct HullParams {
    float length = 8, width = 2.4f, height = 1.4f;
    float tail = 0.7f;     // width at the tail as a share of the widest
    float widest = 0.45f;  // where along the length (0 tail, 1 nose) the hull is widest
    float wingSpan = 7, wingChord = 2.5f, wingSweep = 1.5f, wingAt = 0.3f;
    float finHeight = 0;  // 0: no tail fin
};

class Shapes {
public:
    static std::shared_ptr<plat::Mesh> Hull(const std::string& name, const HullParams& p);
    // Radius about 1 (0.75..1.25), bumpier with `roughness`.
    static std::shared_ptr<plat::Mesh> Asteroid(const std::string& name, unsigned seed,
                                                float roughness = 0.3f);
    static std::shared_ptr<plat::Mesh> Slim(const std::string& name, float length, float radius,
                                            float finSpan);
};

}  // namespace meshgen
