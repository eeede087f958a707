/*
 * Moves a pile between two local positions captured at start, so its height is a fraction and not
 * a distance.
 */
#include "flight/GrowingPile.h"

#include <algorithm>

#include "core/MyUtils.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"

void GrowingPile::Register(plat::TypeRegistry& types) {
    plat::Register<GrowingPile>(types, [](plat::TypeBuilder<GrowingPile>& t) {
        t.Field("startingDepth", &GrowingPile::startingDepth);
        t.Bind("SetHeight", &GrowingPile::SetHeight);
        t.Bind("AddHeight", &GrowingPile::AddHeight);
    });
}

// Must run before SetHeight, which relies on both positions. The placed position is taken as the
// full one, so it has to be read before the pile is lowered.
void GrowingPile::Start() {
    full_ = transform()->localPosition();
    buried_ = full_;
    buried_.y -= startingDepth;
    transform()->set_localPosition(buried_);
}

void GrowingPile::SetHeight(float h) {
    height_ = std::clamp(h, 0.0f, 1.0f);
    plat::Vector3 p = buried_;
    // Placed at y 5 with depth 1, height 0 gives y 4 and height 1 gives y 5.
    p.y = MyUtils::MapInterval(height_, 0, 1, buried_.y, full_.y);
    transform()->set_localPosition(p);
}
