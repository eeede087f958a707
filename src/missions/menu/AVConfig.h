#pragma once
// The main menu's settings screen. It shows the stored settings and writes each change through at
// once with Config's setter; there is no apply or cancel. The controls are rows made from the
// SettingSlider, SettingToggle and SettingList templates, stacked by the panel's layout groups;
// each row's control carries the one bound call that names its handler here.
//
// The two store-wide actions erase data, so each needs a second press while its button reads
// "press again"; leaving the screen disarms them.
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class AVConfig : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AVConfig)

    plat::Ref<plat::Slider> difficulty;
    plat::Ref<plat::Toggle> gazeAimingToggle;
    std::vector<plat::Ref<plat::Toggle>> menuInteractionPreference;     // Gaze, Pointer, Touch
    std::vector<plat::Ref<plat::Toggle>> cockpitInteractionPreference;  // Gaze, Pointer, Touch
    plat::Ref<plat::GameObject> preferenceGrid;
    plat::Ref<plat::Slider> scale;
    plat::Ref<plat::Slider> height;
    plat::Ref<plat::Slider> fov;  // optional
    plat::Ref<plat::Slider> menuMusic;
    plat::Ref<plat::Slider> inGameMusic;
    plat::Ref<plat::Slider> voiceVolume;
    plat::Ref<plat::Toggle> voiceChat;
    plat::Ref<plat::Toggle> voicePushToTalk;
    plat::Ref<plat::Slider> aa;
    plat::Ref<plat::Slider> resolution;
    plat::Ref<plat::Toggle> maxResToggle;
    plat::Ref<plat::Toggle> pilotToggle;
    plat::Ref<plat::Toggle> cockpitGlassToggle;
    plat::Ref<plat::Toggle> dustToggle;
    plat::Ref<plat::Toggle> chromaticToggle;
    plat::Ref<plat::Slider> goodMaterials;
    plat::Ref<plat::Slider> effectsSlider;
    plat::Ref<plat::ListView> refreshRate;
    plat::Ref<plat::Slider> deadZone;
    plat::Ref<plat::Slider> accel;
    plat::Ref<plat::Slider> timeAccel;
    plat::Ref<plat::Slider> sensitivity;
    plat::Ref<plat::Toggle> fpsToggle;
    plat::Ref<plat::Toggle> logToggle;
    plat::Ref<plat::GameObject> testingHeader;
    plat::Ref<plat::ProgressBar> axisTest;  // optional
    plat::Ref<plat::Text> clearLabel;       // the clear button's label, for its "press again"
    plat::Ref<plat::Text> resetLabel;       // the campaign reset button's label

    std::vector<float> availableRefreshRates;
    bool ignoreCallbacks = false;
    float yawStartTime = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows every control's setting without writing any.
    void Fill();

    void OnDifficultyChanged(float value);
    void OnToggleGazeAiming(bool on);
    void OnInteractionPreferenceChanged(bool on);
    void OnScaleChanged(float value);
    void OnHeightChanged(float value);
    void OnFovChanged(float value);
    void OnMenuMusicChanged(float value);
    void OnInGameMusicChanged(float value);
    void OnVoiceVolumeChanged(float value);
    void OnToggleVoiceChat(bool on);
    void OnToggleVoicePushToTalk(bool on);
    void OnAAChanged(float value);
    void OnResolutionChanged(float value);
    void OnToggleMaxRes(bool on);
    void OnTogglePilot(bool on);
    void OnToggleCockpitGlass(bool on);
    void OnToggleDust(bool on);
    void OnToggleChromatic(bool on);
    void OnMaterialsChanged(float value);
    void OnEffectsChanged(float value);
    void OnRefreshRateChanged(int index);
    void OnDeadZoneChanged(float value);
    void OnAccelChanged(float value);
    void OnTimeAccelChanged(float value);
    void OnSensitivityChanged(float value);
    void OnToggleFps(bool on);
    void OnToggleLog(bool on);

    // Deletes every stored key (settings, bindings, progress and stars) on the second press; the
    // values in memory stay in force until the next start.
    void ClearSettings();
    // Puts the campaign back to its first mission on the second press.
    void ResetCampaign();
    void ShowDebugControls(bool show);

private:
    enum class Armed { None, Clear, Reset };
    // True on the confirming press; the first press arms and relabels the button.
    bool Confirm(Armed which);
    void Disarm();

    Armed armed_ = Armed::None;
    bool filled_ = false;  // Start fills the first time; OnEnable comes before it
    std::string clearText_, resetText_;
};
