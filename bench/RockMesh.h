/*
 * Builds a closed triangle mesh by latitude and longitude: one pole, fifteen rings of 24 points,
 * the other pole, then triangles that index into that list. The ring points are scaled at random
 * by 0.85 to 1.15 while the poles stay at distance 1. The caller's generator supplies the wobble
 * and is advanced by it, so the same generator state gives the same rock.
 */
#pragma once
// Shared by the benchmarks that fly rays and bolts through asteroids.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionMesh.h"

namespace bench {

// A lumpy rock: a sphere of rings with a seeded wobble, about 700 triangles.
inline std::shared_ptr<const plat::CollisionMesh> RockMesh(std::mt19937& rng) {
    std::uniform_real_distribution<float> wobble(0.85f, 1.15f);
    const int rings = 16, segments = 24;
    std::vector<plat::Vector3> v;
    std::vector<int> t;
    v.push_back({0, 1, 0});
    for (int r = 1; r < rings; ++r) {
        const float phi = plat::Mathf::PI * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float theta = 2 * plat::Mathf::PI * float(s) / float(segments);
            v.push_back(
                plat::Vector3{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)} *
                wobble(rng));
        }
    }
    v.push_back({0, -1, 0});
    const int bottom = int(v.size()) - 1;
    // Maps ring r (1 to 15) and segment s to a vertex index; the 1 skips the top pole. The modulo
    // closes the seam: at(1, 24) is at(1, 0), index 1, not 25, which starts ring 2.
    auto at = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) {
        t.insert(t.end(), {0, at(1, s + 1), at(1, s)});
        t.insert(t.end(), {bottom, at(rings - 1, s), at(rings - 1, s + 1)});
        for (int r = 1; r + 1 < rings; ++r) {
            t.insert(t.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            t.insert(t.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    return std::make_shared<plat::CollisionMesh>(std::move(v), std::move(t));
}

}  // namespace bench
