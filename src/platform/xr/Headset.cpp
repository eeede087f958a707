/*
 * Scripted state collects in next_, and Poll copies it to now_ once a frame; the state getters
 * read now_ alone, so answers hold still within a frame. Poll then compares the old and new state
 * to decide which events to raise. Refresh rate, eye scale, vibration and recentring skip this
 * step and change at once.
 */
#include "platform/xr/Headset.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace plat {
namespace {

// The finite check comes first because std::clamp would let a NaN through; infinity also becomes
// 0, not full strength.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

Headset& Headset::Get() { return World::Current().System<Headset>(); }

void Headset::Poll() {
    const State before = now_;
    now_ = next_;
    // The answer is read here, not when the dialog is shown, so a script may still set it in
    // between; several dialogs in one frame get one answer.
    if (quitPending_) {
        quitPending_ = false;
        if (quitAnswer_) Application::Quit();
    }
    // Raised after the whole state is in place, so a handler that checks the other conditions
    // sees this frame's answers.
    const bool wasWorn = before.present && before.userPresent, worn = isUserPresent();
    // Each flag counts only together with present, so SetPresent(false) alone on a worn, focused
    // headset raises the unmounted and both focus lost events.
    const bool hadVr = before.present && before.vrFocus, vr = hasVrFocus();
    const bool hadInput = before.present && before.inputFocus, input = hasInputFocus();
    if (worn != wasWorn) (worn ? HMDMounted : HMDUnmounted).Raise();
    if (vr != hadVr) (vr ? VrFocusAcquired : VrFocusLost).Raise();
    if (input != hadInput) (input ? InputFocusAcquired : InputFocusLost).Raise();
}

void Headset::SimulateHeadset(bool present) {
    State s;
    if (present) {
        s.present = s.vrEnabled = s.userPresent = s.vrFocus = s.inputFocus = true;
        s.activeController = XRController::Touch;
    }
    s.head = next_.head;
    // Setting both copies leaves the next Poll no difference to report, hence no events.
    now_ = next_ = s;
}

Pose Headset::headPose() const {
    Quaternion inv = Quaternion::Inverse(origin_.rotation);
    return Pose{inv * (now_.head.position - origin_.position), inv * now_.head.rotation};
}

void Headset::RecenterPose() {
    // The new origin is where the head is, facing its heading; pitch and roll stay measured.
    origin_.position = now_.head.position;
    origin_.rotation = Quaternion::Euler(0, now_.head.rotation.eulerAngles().y, 0);
    ++recenters_;
}

const std::vector<float>& Headset::displayFrequenciesAvailable() const {
    static const std::vector<float> kNone;
    return now_.present ? frequencies_ : kNone;
}

void Headset::SetDisplayFrequency(float hz) {
    frequencyRequests_.push_back(hz);
    if (!now_.present) return;
    // A request within half a hertz takes the listed rate: 71.7 gives exactly 72.
    auto it = std::find_if(frequencies_.begin(), frequencies_.end(),
                           [hz](float f) { return std::fabs(f - hz) < 0.5f; });
    if (it == frequencies_.end()) {
        Log::WarningFormat("Display frequency {0} Hz is not available", hz);
        return;
    }
    frequency_ = *it;
}

void Headset::SetDisplayFrequencies(std::vector<float> available, float current) {
    frequencies_ = std::move(available);
    frequency_ = current;
}

void Headset::SetEyeTextureResolutionScale(float scale) {
    if (std::isfinite(scale) && scale > 0) eyeScale_ = scale;
}

void Headset::SetControllerVibration(float frequency, float amplitude, XRController controller) {
    Vibration v{Unit(frequency), Unit(amplitude), controller};
    // Touch holds both bits, so it sets both sides.
    if (HasAny(controller, XRController::LTouch)) left_ = v;
    if (HasAny(controller, XRController::RTouch)) right_ = v;
    history_[size_t(vibrationCalls_ % kVibrationHistory)] = v;
    ++vibrationCalls_;
}

Headset::Vibration Headset::vibration(XRController touchController) const {
    if (touchController == XRController::LTouch) return left_;
    // Compared whole, not by bits: asking for Touch gives zeros, since the two sides may differ.
    if (touchController == XRController::RTouch) return right_;
    return Vibration{0, 0, touchController};
}

std::vector<Headset::Vibration> Headset::RecentVibrations() const {
    std::vector<Vibration> out;
    const long long n = std::min<long long>(vibrationCalls_, kVibrationHistory);
    // After 70 calls this runs from 6 to 69, reading slots 6 to 63 and then 0 to 5.
    for (long long i = vibrationCalls_ - n; i < vibrationCalls_; ++i) out.push_back(history_[size_t(i % kVibrationHistory)]);
    return out;
}

void Headset::ShowQuitConfirmation() {
    ++quitShown_;
    quitPending_ = true;
}

}  // namespace plat
