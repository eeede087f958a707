#pragma once
// A response curve: keyframes with tangents, evaluated as Hermite pieces and held at the first and
// last values outside its keys. As data: {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}
// (a bare list of keys also reads, and a key may be [time, value] or [time, value, in, out]).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/FieldCodec.h"

namespace plat {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }
    // Keeps the keys in time order; a key at an existing time replaces it.
    void AddKey(Keyframe k);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    static bool FromJson(const Json& j, AnimationCurve& out, std::string& error);
    // A curve resource below content/resources (path without extension); nullopt when missing or bad.
    static std::optional<AnimationCurve> Load(std::string_view path);

private:
    std::vector<Keyframe> keys_;
};

// A curve field is the curve itself or the path of a curve resource.
template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const Json& j, AnimationCurve& v, LoadContext& ctx);
    static const char* Expected() { return "a curve or a curve path"; }
};

}  // namespace plat
