/*
 * Runs each value tween as its own component, so several can work on one object at once. ValueTo
 * checks the input, fills in the component and starts a coroutine that sits out the delay and
 * records the start time. Update then turns elapsed real time into a value, sends it by method
 * name, and at the end reports the exact end value and destroys the component. Values are held as
 * three floats whatever their type, and the type is restored when one is sent.
 */
#include "flight/station/OTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Essentials.h"
#include "platform/engine/Guid.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

using plat::Value;

void OTween::Register(plat::TypeRegistry& types) {
    plat::Register<OTween>(types, [](plat::TypeBuilder<OTween>&) {});
}

namespace {

// Four parabolas that meet at the full change, each later one dipping less. Halfway through, t is
// 0.5, in the second arc: shifted to about -0.045, it gives 0.7656 of the change.
float BounceOut(float t, float b, float c, float d) {
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}

// The value's components: a number (int or float), a Vector2 or a Vector3.
bool Components(const Value& v, OTween::VariableType& type, float (&out)[3]) {
    // A whole number counts as Float, so an int start may be paired with a float end.
    if (const float* f = std::get_if<float>(&v)) {
        type = OTween::VariableType::Float;
        out[0] = *f;
    } else if (const int* i = std::get_if<int>(&v)) {
        type = OTween::VariableType::Float;
        out[0] = float(*i);
    } else if (const plat::Vector2* v2 = std::get_if<plat::Vector2>(&v)) {
        type = OTween::VariableType::V2;
        out[0] = v2->x;
        out[1] = v2->y;
    } else if (const plat::Vector3* v3 = std::get_if<plat::Vector3>(&v)) {
        type = OTween::VariableType::V3;
        out[0] = v3->x;
        out[1] = v3->y;
        out[2] = v3->z;
    } else {
        return false;
    }
    // All three slots are tested, so the caller must zero the array first; slots that a number or
    // Vector2 leaves unset then pass.
    return std::all_of(std::begin(out), std::end(out), [](float x) { return std::isfinite(x); });
}

}  // namespace

float OTween::Ease(EaseType ease, float t, float b, float c, float d) {
    // Written as a negation so that NaN is caught along with zero and negative durations; all give
    // the end value without dividing.
    if (!(d > 0)) return b + c;
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    switch (ease) {
        case EaseType::Linear:
            return c * t / d + b;
        case EaseType::CubicIn:
            t /= d;
            return c * t * t * t + b;
        case EaseType::CubicOut:
            // Fast at first, then slowing: halfway, t becomes -0.5 and the factor 0.875, so a
            // slide from 0 to -2 is already at -1.75.
            t = t / d - 1;
            return c * (t * t * t + 1) + b;
        case EaseType::BounceOut:
            return BounceOut(t, b, c, d);
        case EaseType::BounceIn:
            // The bounce-out curve played backwards: it is read at the time remaining and
            // subtracted from the full change.
            return c - BounceOut(d - t, 0, c, d) + b;
        case EaseType::ElasticIn: {
            // The wave has not quite died away at its faint end, so both end points are returned
            // exactly instead of computed.
            if (t == 0) return b;
            t /= d;
            if (t == 1) return b + c;
            const float p = d * 0.3f, s = p / 4;
            t -= 1;
            return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
        }
        case EaseType::ElasticOut: {
            if (t == 0) return b;
            t /= d;
            if (t == 1) return b + c;
            // The wave's period is 0.3 of the duration. The quarter-period shift makes the sine -1
            // at the start, which cancels the added change and lets the curve leave from `b`.
            const float p = d * 0.3f, s = p / 4;
            return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * kTwoPi / p) + c + b;
        }
    }
    return b + c;
}

std::string OTween::ValueTo(plat::GameObject* obj, EaseType easeType, const Value& startValue, const Value& endValue,
                            float duration, float delayToStart, std::string startCallBack, std::string updateCallBack,
                            std::string endCallBack) {
    if (!obj) return {};
    VariableType type{}, endType{};
    float from[3]{}, to[3]{};
    if (!Components(startValue, type, from) || !Components(endValue, endType, to) || type != endType) {
        plat::Log::ErrorFormat("OTween.ValueTo on '{0}': the start and end must be finite numbers or vectors of one kind",
                               obj->name());
        return {};
    }
    if (!std::isfinite(duration) || !std::isfinite(delayToStart)) {
        plat::Log::ErrorFormat("OTween.ValueTo on '{0}': the duration and delay must be numbers", obj->name());
        return {};
    }
    if (endCallBack.empty()) {
        plat::Log::ErrorFormat("OTween.ValueTo on '{0}': an end callback must be named", obj->name());
        return {};
    }
    // Nothing is added to the object until the checks have passed, so a refused tween leaves no
    // component behind.
    OTween* tw = obj->AddComponent<OTween>();
    tw->id = plat::Guid::NewString();
    tw->target = obj;
    tw->easeType = easeType;
    // Negative times count as zero; a zero duration goes straight to the end value at the first
    // Update after the start.
    tw->duration = std::max(duration, 0.0f);
    tw->delayToStart = std::max(delayToStart, 0.0f);
    tw->startCallBack = std::move(startCallBack);
    tw->updateCallBack = std::move(updateCallBack);
    tw->endCallBack = std::move(endCallBack);
    std::copy(std::begin(from), std::end(from), tw->startValue);
    std::copy(std::begin(to), std::end(to), tw->endValue);
    tw->variableType = type;
    tweens->push_back(plat::Ref<OTween>(tw));
    // Started last, because the coroutine reads the delay, the callbacks and the values set above.
    tw->StartCoroutine(tw->LaunchEase());
    return tw->id;
}

plat::Routine OTween::LaunchEase() {
    if (delayToStart > 0) co_await plat::Wait::RealSeconds(delayToStart);
    isStart = true;
    // Taken after the delay, so the delay does not use up any of the duration.
    startTime = plat::Time::realtimeSinceStartup;
    if (!startCallBack.empty()) Call(startCallBack, ValueAt(0));
}

void OTween::Call(const std::string& method, const Value& v) const {
    // Any receiver may be missing: the door's start and close-end calls have none.
    if (plat::GameObject* to = target.get()) to->SendMessage(method, v);
}

Value OTween::ValueAt(float elapsed) const {
    float c[3];
    // Components that the type does not use run from 0 to 0 and are left out of the result below.
    for (int i = 0; i < 3; ++i) c[i] = Ease(easeType, elapsed, startValue[i], endValue[i] - startValue[i], duration);
    switch (variableType) {
        case VariableType::Float: return c[0];
        case VariableType::V2: return plat::Vector2{c[0], c[1]};
        case VariableType::V3: return plat::Vector3{c[0], c[1], c[2]};
    }
    return c[0];
}

Value OTween::EndValue() const {
    switch (variableType) {
        case VariableType::Float: return endValue[0];
        case VariableType::V2: return plat::Vector2{endValue[0], endValue[1]};
        case VariableType::V3: return plat::Vector3{endValue[0], endValue[1], endValue[2]};
    }
    return endValue[0];
}

void OTween::Update() {
    if (!isStart || ended) return;
    const double elapsed = plat::Time::realtimeSinceStartup - startTime;
    if (elapsed < double(duration)) {
        if (!updateCallBack.empty()) Call(updateCallBack, ValueAt(float(elapsed)));
        return;
    }
    // The flags change before the calls, so a callback sees the tween as no longer running, and a
    // further Update cannot report the end twice.
    ended = true;
    isStart = false;
    // The last update goes out before the end call. Door relies on this order: its EndOpen reads
    // the position that this update has just set.
    if (!updateCallBack.empty()) Call(updateCallBack, EndValue());
    Call(endCallBack, EndValue());
    plat::Destroy(this);
}

void OTween::OnDestroy() {
    // Empty refs are swept out along with this tween's own entry.
    std::erase_if(*tweens, [this](const plat::Ref<OTween>& t) { return !t || t.get() == this; });
}
