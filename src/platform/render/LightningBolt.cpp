/*
 * Builds a jagged line of points by repeated midpoint displacement and rebuilds it on a timer.
 * Enabling the bolt joins it to the render system's list and makes the first shape; Tick then
 * counts time and calls Trigger. The shape is worked out in two buffers that swap roles after each
 * pass.
 */
#include "platform/render/LightningBolt.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace plat {
namespace {
constexpr int kMaxGenerations = 8;

}  // namespace

LightningBolt::LightningBolt() {
    // Room for the finest bolt, so a new shape never allocates.
    points_.reserve((1u << kMaxGenerations) + 1);
    // Both buffers need the full room, 2^8 + 1 = 257 points, because the swap in Trigger lets
    // either one hold the final shape.
    scratch_.reserve((1u << kMaxGenerations) + 1);
}

void LightningBolt::Awake() {
    // The cast through uint32_t stops sign extension: a seed of -1 becomes 4294967295.
    random.Seed(uint64_t(uint32_t(seed)));
}

void LightningBolt::OnEnable() {
    if (gameObject_ && gameObject_->world()) {
        gameObject_->world()->System<RenderSystem>().Add(this);
        registered_ = true;
    }
    timer_ = 0;
    Trigger();
}

void LightningBolt::OnDisable() {
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
    registered_ = false;
}

// Covers a bolt destroyed while still enabled, which would leave the render system holding a dead
// pointer. After OnDisable the flag is false, so nothing is removed twice.
LightningBolt::~LightningBolt() {
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
}

void LightningBolt::Trigger() {
    GameObject* s = startObject.get();
    GameObject* e = endObject.get();
    const Vector3 a = s ? s->transform()->position() + startPosition : startPosition;
    const Vector3 b = e ? e->transform()->position() + endPosition : endPosition;
    const int gens = std::clamp(generations, 1, kMaxGenerations);
    points_.clear();
    points_.push_back(a);
    points_.push_back(b);
    for (int g = 0; g < gens; ++g) {
        scratch_.clear();
        for (size_t i = 0; i + 1 < points_.size(); ++i) {
            const Vector3 p = points_[i], q = points_[i + 1];
            const Vector3 dir = q - p;
            const float len = dir.magnitude();
            // Flattening a random direction onto the plane across the segment makes the push
            // purely sideways. A direction parallel to the segment leaves nothing, hence the
            // fallback below.
            Vector3 side = Vector3::ProjectOnPlane(random.onUnitSphere(), dir).normalized();
            if (side == Vector3::zero()) side = Vector3::Cross(dir, Vector3::up()).normalized();
            scratch_.push_back(p);
            // With chaosFactor 0.15, a segment of length 10 moves its midpoint by at most 1.5
            // either way.
            scratch_.push_back((p + q) * 0.5f + side * (random.Range(-1.0f, 1.0f) * chaosFactor * len));
        }
        // The loop writes each segment's start and midpoint, so the far end has to be added here.
        scratch_.push_back(points_.back());
        points_.swap(scratch_);
    }
}

void LightningBolt::Tick(float dt) {
    // Written as a negation so that a NaN step is turned away too.
    if (manualMode || !(dt > 0)) return;
    timer_ += dt;
    if (timer_ >= duration) {
        // Time beyond the duration is dropped, so a long frame makes one new shape, not several.
        timer_ = 0;
        Trigger();
    }
}

void LightningBolt::Register(TypeRegistry& types) {
    plat::Register<LightningBolt>(types, [](TypeBuilder<LightningBolt>& t) {
        t.Field("startObject", &LightningBolt::startObject);
        t.Field("endObject", &LightningBolt::endObject);
        t.Field("startPosition", &LightningBolt::startPosition);
        t.Field("endPosition", &LightningBolt::endPosition);
        t.Field("generations", &LightningBolt::generations);
        t.Field("chaosFactor", &LightningBolt::chaosFactor);
        t.Field("duration", &LightningBolt::duration);
        t.Field("manualMode", &LightningBolt::manualMode);
        t.Field("seed", &LightningBolt::seed);
    });
}

}  // namespace plat
