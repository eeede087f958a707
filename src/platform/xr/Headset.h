#pragma once
// The VR headset runtime, simulated. Absent unless a test or script says otherwise, so the game
// takes its flat-screen path. Scripted changes of wearing and focus take effect when the next
// frame starts, and their events are raised then, after the whole new state is in place. Calls
// the game makes (recentre, refresh rate, levels, vibration, quit confirmation) are recorded.
#include <array>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/WorldSystem.h"
#include "platform/input/Pose.h"
#include "platform/xr/XRController.h"

namespace plat {

class Headset : public WorldSystem {
public:
    struct Vibration {
        float frequency = 0;
        float amplitude = 0;
        XRController controller = XRController::None;
    };

    static Headset& Get();

    int Order() const override { return -110; }  // its events come before input is read
    void Poll() override;

    // State this frame.
    bool isPresent() const { return now_.present; }
    bool isVrEnabled() const { return now_.present && now_.vrEnabled; }
    bool isUserPresent() const { return now_.present && now_.userPresent; }
    bool hasVrFocus() const { return now_.present && now_.vrFocus; }
    bool hasInputFocus() const { return now_.present && now_.inputFocus; }
    bool isPowerSaving() const { return now_.present && now_.powerSaving; }
    XRController activeController() const { return now_.present ? now_.activeController : XRController::None; }

    // Head pose relative to the tracking origin set by the last recentre.
    Pose headPose() const;
    void RecenterPose();
    int recenterCount() const { return recenters_; }

    // Empty, and 0, without a headset.
    const std::vector<float>& displayFrequenciesAvailable() const;
    float displayFrequency() const { return now_.present ? frequency_ : 0.0f; }
    // Recorded always; applied when the headset offers the rate.
    void SetDisplayFrequency(float hz);
    const std::vector<float>& displayFrequencyRequests() const { return frequencyRequests_; }

    float eyeTextureResolutionScale() const { return eyeScale_; }
    void SetEyeTextureResolutionScale(float scale);
    int cpuLevel() const { return cpuLevel_; }
    int gpuLevel() const { return gpuLevel_; }
    void SetCpuLevel(int level) { cpuLevel_ = level; }
    void SetGpuLevel(int level) { gpuLevel_ = level; }
    bool chromaticAberrationCorrection() const { return chromatic_; }
    void SetChromaticAberrationCorrection(bool on) { chromatic_ = on; }

    // Amplitude and frequency 0..1; (0, 0) stops. Applies to each touch controller named.
    void SetControllerVibration(float frequency, float amplitude, XRController controller);
    Vibration vibration(XRController touchController) const;
    long long vibrationCallCount() const { return vibrationCalls_; }
    // The latest calls, oldest first (at most kVibrationHistory).
    std::vector<Vibration> RecentVibrations() const;
    static constexpr int kVibrationHistory = 64;

    // The system dialog; the scripted answer comes when the next frame starts, and a yes quits.
    void ShowQuitConfirmation();
    int quitConfirmationsShown() const { return quitShown_; }

    Event<> HMDMounted;
    Event<> HMDUnmounted;
    Event<> VrFocusAcquired;
    Event<> VrFocusLost;
    Event<> InputFocusAcquired;
    Event<> InputFocusLost;

    // Scripting. SimulateHeadset sets the starting state at once, without events: present, VR
    // on, worn, focused, touch controllers active (or all of it off).
    void SimulateHeadset(bool present);
    void SetPresent(bool present) { next_.present = present; }
    void SetVrEnabled(bool on) { next_.vrEnabled = on; }
    void SetUserPresent(bool worn) { next_.userPresent = worn; }
    void SetVrFocus(bool focus) { next_.vrFocus = focus; }
    void SetInputFocus(bool focus) { next_.inputFocus = focus; }
    void SetPowerSaving(bool on) { next_.powerSaving = on; }
    void SetActiveController(XRController c) { next_.activeController = c; }
    // The head's pose in the runtime's own space, before the recentre offset.
    void SetHeadPose(Pose pose) { next_.head = pose; }
    void SetDisplayFrequencies(std::vector<float> available, float current);
    void SetQuitConfirmationAnswer(bool quit) { quitAnswer_ = quit; }

private:
    struct State {
        bool present = false;
        bool vrEnabled = false;
        bool userPresent = false;
        bool vrFocus = false;
        bool inputFocus = false;
        bool powerSaving = false;
        XRController activeController = XRController::None;
        Pose head;
    };

    State now_, next_;
    Pose origin_;
    int recenters_ = 0;
    std::vector<float> frequencies_{60, 72, 90, 120};
    float frequency_ = 72;
    std::vector<float> frequencyRequests_;
    float eyeScale_ = 1;
    int cpuLevel_ = 2, gpuLevel_ = 2;
    bool chromatic_ = false;
    Vibration left_, right_;
    std::array<Vibration, kVibrationHistory> history_{};
    long long vibrationCalls_ = 0;
    int quitShown_ = 0;
    bool quitPending_ = false;
    bool quitAnswer_ = false;
};

}  // namespace plat
