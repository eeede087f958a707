/*
 * Reads keyframe curves from JSON and evaluates them as cubic Hermite pieces. Loading goes from a
 * path to parsed JSON to FromJson, which checks the key list and hands it to the constructor to be
 * sorted; the field codec takes either that route or inline JSON. Evaluate searches by halves, so
 * it depends on the time order that the constructor and AddKey keep. Parse failures travel up as
 * an error string, which Load logs and the codec passes to its context.
 */
#include "platform/tween/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"

namespace plat {
namespace {

bool Finite(const Json& j, float& out) {
    if (!j.is_number()) return false;
    // The check follows the narrowing to float, so a number that only fits a double, such as
    // 1e300, is refused too.
    out = float(j.get<double>());
    return std::isfinite(out);
}

bool ReadKey(const Json& k, Keyframe& key, std::string& error) {
    if (k.is_array()) {
        // The size is tested first, so no index below runs past the array. The two-element form
        // leaves both tangents at 0, which makes the curve flat at that key.
        if ((k.size() != 2 && k.size() != 4) || !Finite(k[0], key.time) || !Finite(k[1], key.value) ||
            (k.size() == 4 && (!Finite(k[2], key.inTangent) || !Finite(k[3], key.outTangent)))) {
            error = "a key array is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        return true;
    }
    if (!k.is_object()) {
        error = "a key must be an object or an array";
        return false;
    }
    for (auto it = k.begin(); it != k.end(); ++it) {
        float* dst = it.key() == "time"         ? &key.time
                     : it.key() == "value"      ? &key.value
                     : it.key() == "inTangent"  ? &key.inTangent
                     : it.key() == "outTangent" ? &key.outTangent
                                                : nullptr;
        // A misspelled field fails the whole key instead of quietly leaving a default in place.
        if (!dst) {
            error = "unknown key field '" + it.key() + "'";
            return false;
        }
        if (!Finite(*it, *dst)) {
            error = "'" + it.key() + "' must be a finite number";
            return false;
        }
    }
    if (!k.contains("time") || !k.contains("value")) {
        error = "a key needs \"time\" and \"value\"";
        return false;
    }
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order. Inside the curve such a pair makes a
    // jump: Evaluate approaches the first key's value and takes the last one's from that time on.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe k) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                               [](const Keyframe& a, float t) { return a.time < t; });
    // `it` is the first key not earlier than k, so inserting there keeps the order. Among several
    // keys at that time, only the first is replaced.
    if (it != keys_.end() && it->time == k.time)
        *it = k;
    else
        keys_.insert(it, k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal slopes at both ends reduce the cubic to a straight line. Equal times would divide by
    // zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds at the start too
    if (time >= keys_.back().time) return keys_.back().value;
    // The two holds above leave time strictly between the first and last key, so `hi` is never the
    // end and `hi - 1` exists.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    const float dt = b.time - a.time;
    if (!(dt > 0)) return b.value;
    // Tangents are value per unit of time, hence the factor dt. With flat keys (0, 0) and (2, 10),
    // time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
    const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const Json& j, AnimationCurve& out, std::string& error) {
    const Json* list = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "keys") {
                error = "unknown key '" + it.key() + "'";
                return false;
            }
        }
        if (!j.contains("keys")) {
            error = "needs \"keys\"";
            return false;
        }
        list = &j["keys"];
    }
    if (!list->is_array()) {
        error = "keys must be an array";
        return false;
    }
    std::vector<Keyframe> keys(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        if (!ReadKey((*list)[i], keys[i], error)) return false;
    }
    // Assigned only once every key has been read, so a failure leaves `out` as it was. An empty
    // list is accepted and evaluates to 0.
    out = AnimationCurve(std::move(keys));
    return true;
}

std::optional<AnimationCurve> AnimationCurve::Load(std::string_view path) {
    if (!Resources::Exists(path)) return std::nullopt;
    auto j = Resources::LoadJson(path);
    if (!j) return std::nullopt;
    AnimationCurve c;
    std::string error;
    if (!FromJson(*j, c, error)) {
        Log::ErrorFormat("Curve '{0}': {1}", path, error);
        return std::nullopt;
    }
    return c;
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext& ctx) {
    if (j.is_string()) {
        auto c = AnimationCurve::Load(j.get<std::string>());
        if (!c)
            ctx.Error("unknown or bad curve '" + j.get<std::string>() + "'");
        else
            v = std::move(*c);
        return true;
    }
    std::string error;
    if (!AnimationCurve::FromJson(j, v, error)) ctx.Error("curve: " + error);
    // True even for a bad curve: the error has gone to ctx and v keeps its earlier value.
    return true;
}

}  // namespace plat
