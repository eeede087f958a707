#pragma once
// An animator asset: parameters, layers of states with their transitions and poses.
// Loaded from content/animators/NAME.json and shared by every animator that names it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/Json.h"
#include "platform/engine/data/Value.h"
#include "platform/math/Vector3.h"

namespace plat {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index within the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    float duration = 0;               // cross-fade, seconds
    float offset = 0;                 // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimationEventData {
    float time = 0;  // normalised
    std::string function;
    Value arg;
};

// What a transform curve drives on its object.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct CurveKey {
    float time = 0;  // normalised, 0..1, ascending
    Vector3 value;
};

// A pose over a state's time: one property of the animator's object or of an object below it,
// linear between keys and held before the first and after the last.
struct TransformCurve {
    std::string path;  // below the animator's object, "A/B"; empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<CurveKey> keys;  // at least one
    int binding = -1;            // index of the controller's bound target (path and property)

    Vector3 Sample(float normalizedTime) const;
};

struct CurveTarget {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
};

struct AnimatorStateData {
    std::string name;
    std::string fullName;  // "Layer.State"
    int shortNameHash = 0;
    int fullPathHash = 0;
    float speed = 1;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    std::vector<std::string> behaviours;  // registered state-behaviour type names
    std::vector<AnimationEventData> events;
    std::vector<AnimatorTransition> transitions;
    std::vector<TransformCurve> curves;
};

struct AnimatorLayerData {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> anyState;
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerData> layers;
    // Every distinct (path, property) the curves drive; an animator binds each once.
    std::vector<CurveTarget> curveTargets;

    int FindParameter(std::string_view parameterName) const;

    // Parses an asset; nullptr with the reasons appended to errors when it is not valid.
    static std::shared_ptr<const AnimatorController> FromJson(std::string name, const Json& doc,
                                                              std::vector<std::string>& errors);
    // content/animators/NAME.json, cached; nullptr (with errors) when missing or invalid.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name,
                                                          std::vector<std::string>& errors);
    static std::string PathOf(std::string_view name);
};

// Hash of a state name, as AnimatorStateInfo reports it.
int AnimatorStringToHash(std::string_view text);

}  // namespace plat
