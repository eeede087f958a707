/*
 * Keeps one 32-bit mask per layer, where bit b of row a says whether a and b collide. Set writes
 * both rows of a pair, which keeps the matrix symmetric. The default matrix is built from
 * layers.json on first use and kept in a static, which Reload overwrites.
 */
#include "platform/physics/CollisionMatrix.h"

#include "platform/engine/scene/Content.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/Log.h"
#include <nlohmann/json.hpp>

namespace plat {

CollisionMatrix::CollisionMatrix() { masks_.fill(0xFFFFFFFFu); }

bool CollisionMatrix::Collides(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (masks_[size_t(a)] >> b) & 1u;
}

void CollisionMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // For layers 2 and 5 this sets bit 5 of row 2 and bit 2 of row 5. When a equals b, both
        // lines touch the same bit.
        masks_[size_t(a)] |= 1u << b;
        masks_[size_t(b)] |= 1u << a;
    } else {
        masks_[size_t(a)] &= ~(1u << b);
        masks_[size_t(b)] &= ~(1u << a);
    }
}

uint32_t CollisionMatrix::Mask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return masks_[size_t(layer)];
}

CollisionMatrix CollisionMatrix::FromJson(const Json& collisions, std::vector<std::string>& errors) {
    CollisionMatrix m;
    if (!collisions.is_object()) {
        errors.push_back("\"collisions\" must be an object of layer name to list of layer names");
        return m;
    }
    for (auto it = collisions.begin(); it != collisions.end(); ++it) {
        const int layer = Layers::NameToLayer(it.key());
        if (layer < 0) {
            errors.push_back("unknown layer '" + it.key() + "'");
            continue;
        }
        if (!it->is_array()) {
            errors.push_back("layer '" + it.key() + "' needs a list of layer names");
            continue;
        }
        uint32_t allowed = 0;
        for (const Json& n : *it) {
            // An entry that is not a string becomes -1 and is reported like an unknown name.
            const int other = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
            if (other < 0) {
                errors.push_back("layer '" + it.key() + "' lists unknown layer " + n.dump());
                continue;
            }
            allowed |= 1u << other;
        }
        // Pairs are only ever switched off here, so the order of the layers in the file does not
        // matter. If layer 3 lists only itself and layer 5 lists 3, the pair 3 and 5 stays off. An
        // empty list leaves its layer colliding with nothing.
        for (int b = 0; b < 32; ++b) {
            if (!((allowed >> b) & 1u)) m.Set(layer, b, false);
        }
    }
    return m;
}

namespace {

struct Loaded {
    CollisionMatrix matrix;
    bool loaded = false;
};

Loaded& State() {
    static Loaded s;
    return s;
}

void Load(Loaded& s) {
    // Set before reading, so a missing or malformed file is logged once and not retried by each
    // call to Default. The matrix then stays at every pair colliding.
    s.loaded = true;
    s.matrix = CollisionMatrix();
    std::string text;
    const std::string path = Content::Dir() + "/layers.json";
    if (!Content::ReadFile(path, text)) {
        Log::Error("Layer collision matrix missing: " + path);
        return;
    }
    // With exceptions turned off, a syntax error yields a discarded value, tested next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Layer collision matrix malformed: " + path);
        return;
    }
    auto it = j.find("collisions");
    if (it == j.end()) return;  // every layer collides with every layer
    std::vector<std::string> errors;
    s.matrix = CollisionMatrix::FromJson(*it, errors);
    for (const auto& e : errors) Log::Error("Layer collision matrix " + path + ": " + e);
}

}  // namespace

const CollisionMatrix& CollisionMatrix::Default() {
    Loaded& s = State();
    if (!s.loaded) Load(s);
    return s.matrix;
}

// Replaces the matrix in place, so references obtained earlier from Default see the new contents.
void CollisionMatrix::Reload() { Load(State()); }

}  // namespace plat
