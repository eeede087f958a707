#pragma once
// Which of the 32 layers collide with which. Symmetric; every pair collides unless told otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/data/Json.h"

namespace plat {

class CollisionMatrix {
public:
    CollisionMatrix();

    bool Collides(int a, int b) const;
    void Set(int a, int b, bool collide);
    // Bit i set when layer i collides with the given layer; 0 for a layer out of range.
    uint32_t Mask(int layer) const;

    // The "collisions" section of content/layers.json: {"Layer": ["Other", ...], ...}. A listed
    // layer collides only with the layers in its list; a pair collides when neither side's list
    // excludes the other. Problems are appended to errors; what could be read is kept.
    static CollisionMatrix FromJson(const Json& collisions, std::vector<std::string>& errors);

    // The matrix of content/layers.json, read once; Reload reads it again.
    static const CollisionMatrix& Default();
    static void Reload();

private:
    std::array<uint32_t, 32> masks_;
};

}  // namespace plat
