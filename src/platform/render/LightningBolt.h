#pragma once
// A lightning bolt's shape between two ends: the straight line split `generations` times, each
// split point pushed sideways at random by up to chaosFactor times its segment's length, giving
// 2^generations + 1 points. Unless in manual mode it takes a new shape every `duration` seconds;
// Trigger() makes one now. Headless the points are kept for whoever draws them.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/math/Rng.h"
#include "platform/math/Vector3.h"

namespace plat {

class LightningBolt : public Behaviour {
public:
    KORVANE_COMPONENT(LightningBolt)
    LightningBolt();
    ~LightningBolt() override;

    // Each end is its object's position plus the offset, or the offset alone without an object.
    Ref<GameObject> startObject;
    Ref<GameObject> endObject;
    Vector3 startPosition;
    Vector3 endPosition;
    int generations = 6;  // 1..8
    float chaosFactor = 0.15f;
    float duration = 0.05f;
    bool manualMode = false;
    int seed = 1;
    Rng random;  // reseeded from `seed` when the bolt wakes; may be handed one afterwards

    void Trigger();
    const std::vector<Vector3>& points() const { return points_; }

    // Moves the regeneration timer on by dt game seconds (the render system calls it each frame).
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> points_;
    std::vector<Vector3> scratch_;
    float timer_ = 0;
    bool registered_ = false;
    friend class RenderSystem;
    int renderSlot_ = -1;  // place on the render system's list
};

}  // namespace plat
