#pragma once
// Runs a world's tweens once per frame, after the routines.
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/tween/Tween.h"

namespace plat {

class TweenSystem : public WorldSystem {
public:
    enum class Kind { MoveTo, MoveToLocal, MoveBy, RotateTo, RotateToLocal };

    struct Entry {
        Ref<Transform> target;
        Kind kind = Kind::MoveTo;
        Vector3 toPosition;  // for MoveBy: the amount until it starts
        Quaternion toRotation;
        Vector3 fromPosition;
        Quaternion fromRotation;
        float duration = 0;
        double elapsed = 0;
        bool started = false;
        bool done = false;
        bool hasCompleteTarget = false;  // else the completion goes to the tweened object
        TweenOptions options;
    };

    void Add(Entry e);
    void Stop(const GameObject* go);
    int Count(const GameObject* go) const;
    void Animate(float dt) override;

private:
    void Begin(Entry& e);
    void Apply(Entry& e, float eased);
    std::vector<Entry> tweens_;
    std::vector<Entry> finished_;
};

}  // namespace plat
