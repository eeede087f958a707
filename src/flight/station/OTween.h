#pragma once
// The game's own value tween: one component on the animated object per running tween. It eases a
// float, 2D or 3D value from a start to an end on real time (a changed time scale does not touch
// it) and reports by method name to its target: the start, every step's value, and the end, where
// the update call gets the end value exactly. Doors and small props slide on it.
#include <string>
#include <vector>

#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/data/Value.h"

class OTween : public plat::Behaviour {
public:
    KORVANE_COMPONENT(OTween)

    enum class EaseType { Linear = 0, CubicIn = 1, CubicOut = 2, BounceIn = 3, BounceOut = 4, ElasticIn = 5, ElasticOut = 6 };
    enum class VariableType { Float = 0, V3 = 1, V2 = 2 };

    std::string id;  // a fresh GUID per tween
    plat::Ref<plat::GameObject> target;
    EaseType easeType = EaseType::Linear;
    float delayToStart = 0;
    float duration = 0;
    bool isStart = false;  // running: past its delay and not yet ended
    std::string startCallBack, updateCallBack, endCallBack;

    // Every running tween of the world.
    static inline plat::PerWorld<std::vector<plat::Ref<OTween>>> tweens{};

    // Starts a tween on `obj` (which also receives the calls) and returns its id. The start value's
    // type (a number, Vector2 or Vector3) decides the type; the end value must be of the same type.
    // The end callback is required; the start and update ones may be empty. Refused (logged, empty
    // id) when the values do not fit or the times are not numbers.
    static std::string ValueTo(plat::GameObject* obj, EaseType easeType, const plat::Value& startValue,
                               const plat::Value& endValue, float duration, float delayToStart,
                               std::string startCallBack, std::string updateCallBack, std::string endCallBack);

    // Penner's easing equations: the value at `elapsed` of `duration` going from `start` by `change`.
    static float Ease(EaseType ease, float elapsed, float start, float change, float duration);

    void Update() override;
    void OnDestroy() override;

private:
    plat::Routine LaunchEase();
    void Call(const std::string& method, const plat::Value& v) const;
    plat::Value ValueAt(float elapsed) const;
    plat::Value EndValue() const;

    float startValue[3]{}, endValue[3]{};
    double startTime = 0;
    VariableType variableType = VariableType::Float;
    bool ended = false;
};
KORVANE_ENUM_NAMES(OTween::EaseType, "Linear", "CubicIn", "CubicOut", "BounceIn", "BounceOut", "ElasticIn", "ElasticOut")
