#pragma once
// Moves and turns objects over time with an easing, on game time (standing still while the game
// is paused) or on real time. A tween ends exactly on its end value, then calls its completion:
// a method by name (SendMessage on the target object, by default the tweened one) and/or a function.
// A new tween of the same kind (move or rotate) on an object replaces the running one.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/data/Value.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"

namespace plat {

class GameObject;

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0;        // seconds before it starts; the start values are taken then
    bool realTime = false;  // unscaled time: runs on while the time scale is 0
    bool local = false;     // MoveTo: a local position
    Transform::Space space =
        Transform::Space::Self;  // MoveBy: amount along the object's own axes, or world axes
    std::string onComplete;
    Ref<GameObject> onCompleteTarget;
    Value onCompleteArg;
    std::function<void()> onCompleteFn;
};

class Tween {
public:
    static void MoveTo(GameObject* go, Vector3 position, float time, const TweenOptions& options = {});
    static void MoveBy(GameObject* go, Vector3 amount, float time, const TweenOptions& options = {});
    static void RotateTo(GameObject* go, Quaternion rotation, float time, const TweenOptions& options = {});
    static void RotateTo(GameObject* go, Vector3 eulerDegrees, float time, const TweenOptions& options = {});
    static void LocalRotateTo(GameObject* go, Quaternion localRotation, float time,
                              const TweenOptions& options = {});
    static void LocalRotateTo(GameObject* go, Vector3 eulerDegrees, float time,
                              const TweenOptions& options = {});

    // Ends every tween on the object where it stands, without completions.
    static void Stop(GameObject* go);
    // Running tweens on the object (every object when null).
    static int Count(const GameObject* go = nullptr);

    // Puts the transform at a fraction (0..1) of the length of a smooth curve through the points.
    static void PutOnPath(Transform* t, const std::vector<Vector3>& points, float fraction);
    static Vector3 PointOnPath(const std::vector<Vector3>& points, float fraction);
};

}  // namespace plat
