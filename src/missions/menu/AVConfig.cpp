/*
 * Moves settings between Config and the controls of the settings screen. Fill copies the stored
 * values into the controls with ignoreCallbacks raised, so that change events set off by the
 * filling are not taken for the player's input. After that a control's change event reaches its
 * handler, which passes the value on to Config. Start fills the screen the first time and OnEnable
 * does so on later visits. The two erasing actions share one armed state, kept by Confirm and
 * Disarm, so at most one of them waits for its second press.
 */
#include "missions/menu/AVConfig.h"

#include <cmath>
#include <cstdio>

#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/PlayerMovement.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/xr/Headset.h"

using plat::Slider;
using plat::Toggle;

namespace {

// An unset reference is skipped, so a layout may leave a control out and Fill needs no checks of
// its own.
void SetSlider(plat::Ref<Slider>& s, float v) {
    if (Slider* slider = s.get()) slider->set_value(v);
}
void SetToggle(plat::Ref<Toggle>& t, bool on) {
    if (Toggle* toggle = t.get()) toggle->set_isOn(on);
}
// A control goes with its row, so that the layout group closes the gap.
void ShowRow(plat::Component* control, bool show) {
    // The null test must come first: callers pass the result of get() straight in, and that is
    // null for an unset reference.
    if (!control) return;
    // A control without a parent counts as its own row.
    plat::Transform* row = control->transform()->parent();
    (row ? row->gameObject() : control->gameObject())->SetActive(show);
}
// A toggle's position in the list is the numeric value of the preference it stands for, so the
// scene's order must match the enum. A preference with value 1 turns the second toggle on and the
// others off.
void SetGroup(std::vector<plat::Ref<Toggle>>& toggles, Config::InteractionPreference pref) {
    for (size_t i = 0; i < toggles.size(); ++i) SetToggle(toggles[i], int(i) == int(pref));
}
// The first toggle that is on; the pointer when none is.
Config::InteractionPreference ReadGroup(std::vector<plat::Ref<Toggle>>& toggles) {
    // Unset entries are passed over but still count, so the toggles after them keep their enum
    // values.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (Toggle* t = toggles[i].get(); t && t->isOn()) return Config::InteractionPreference(int(i));
    return Config::InteractionPreference::Pointer;
}
// Slider values are floats even where they stand for whole steps. lround takes the nearest
// integer, with halves going away from zero: 1.98 gives 2 and 2.5 gives 3, where a plain cast
// would give 1 and 2.
int Rounded(float v) {
    return int(std::lround(v));
}

}  // namespace

// The strings are the names by which controls refer to these members, so they must stay in step
// with the scene's data when a member is renamed. OnRefreshRateChanged is not bound here because
// Start subscribes it in code.
void AVConfig::Register(plat::TypeRegistry& types) {
    plat::Register<AVConfig>(types, [](plat::TypeBuilder<AVConfig>& t) {
        t.Field("difficulty", &AVConfig::difficulty);
        t.Field("gazeAimingToggle", &AVConfig::gazeAimingToggle);
        t.Field("menuInteractionPreference", &AVConfig::menuInteractionPreference);
        t.Field("cockpitInteractionPreference", &AVConfig::cockpitInteractionPreference);
        t.Field("preferenceGrid", &AVConfig::preferenceGrid);
        t.Field("scale", &AVConfig::scale);
        t.Field("height", &AVConfig::height);
        t.Field("fov", &AVConfig::fov);
        t.Field("menuMusic", &AVConfig::menuMusic);
        t.Field("inGameMusic", &AVConfig::inGameMusic);
        t.Field("voiceVolume", &AVConfig::voiceVolume);
        t.Field("voiceChat", &AVConfig::voiceChat);
        t.Field("voicePushToTalk", &AVConfig::voicePushToTalk);
        t.Field("aa", &AVConfig::aa);
        t.Field("resolution", &AVConfig::resolution);
        t.Field("maxResToggle", &AVConfig::maxResToggle);
        t.Field("pilotToggle", &AVConfig::pilotToggle);
        t.Field("cockpitGlassToggle", &AVConfig::cockpitGlassToggle);
        t.Field("dustToggle", &AVConfig::dustToggle);
        t.Field("chromaticToggle", &AVConfig::chromaticToggle);
        t.Field("goodMaterials", &AVConfig::goodMaterials);
        t.Field("effectsSlider", &AVConfig::effectsSlider);
        t.Field("refreshRate", &AVConfig::refreshRate);
        t.Field("deadZone", &AVConfig::deadZone);
        t.Field("accel", &AVConfig::accel);
        t.Field("timeAccel", &AVConfig::timeAccel);
        t.Field("sensitivity", &AVConfig::sensitivity);
        t.Field("fpsToggle", &AVConfig::fpsToggle);
        t.Field("logToggle", &AVConfig::logToggle);
        t.Field("testingHeader", &AVConfig::testingHeader);
        t.Field("axisTest", &AVConfig::axisTest);
        t.Field("clearLabel", &AVConfig::clearLabel);
        t.Field("resetLabel", &AVConfig::resetLabel);
        t.Bind("OnDifficultyChanged", &AVConfig::OnDifficultyChanged);
        t.Bind("OnToggleGazeAiming", &AVConfig::OnToggleGazeAiming);
        t.Bind("OnInteractionPreferenceChanged", &AVConfig::OnInteractionPreferenceChanged);
        t.Bind("OnScaleChanged", &AVConfig::OnScaleChanged);
        t.Bind("OnHeightChanged", &AVConfig::OnHeightChanged);
        t.Bind("OnFovChanged", &AVConfig::OnFovChanged);
        t.Bind("OnMenuMusicChanged", &AVConfig::OnMenuMusicChanged);
        t.Bind("OnInGameMusicChanged", &AVConfig::OnInGameMusicChanged);
        t.Bind("OnVoiceVolumeChanged", &AVConfig::OnVoiceVolumeChanged);
        t.Bind("OnToggleVoiceChat", &AVConfig::OnToggleVoiceChat);
        t.Bind("OnToggleVoicePushToTalk", &AVConfig::OnToggleVoicePushToTalk);
        t.Bind("OnAAChanged", &AVConfig::OnAAChanged);
        t.Bind("OnResolutionChanged", &AVConfig::OnResolutionChanged);
        t.Bind("OnToggleMaxRes", &AVConfig::OnToggleMaxRes);
        t.Bind("OnTogglePilot", &AVConfig::OnTogglePilot);
        t.Bind("OnToggleCockpitGlass", &AVConfig::OnToggleCockpitGlass);
        t.Bind("OnToggleDust", &AVConfig::OnToggleDust);
        t.Bind("OnToggleChromatic", &AVConfig::OnToggleChromatic);
        t.Bind("OnMaterialsChanged", &AVConfig::OnMaterialsChanged);
        t.Bind("OnEffectsChanged", &AVConfig::OnEffectsChanged);
        t.Bind("OnDeadZoneChanged", &AVConfig::OnDeadZoneChanged);
        t.Bind("OnAccelChanged", &AVConfig::OnAccelChanged);
        t.Bind("OnTimeAccelChanged", &AVConfig::OnTimeAccelChanged);
        t.Bind("OnSensitivityChanged", &AVConfig::OnSensitivityChanged);
        t.Bind("OnToggleFps", &AVConfig::OnToggleFps);
        t.Bind("OnToggleLog", &AVConfig::OnToggleLog);
        t.Bind("ClearSettings", &AVConfig::ClearSettings);
        t.Bind("ResetCampaign", &AVConfig::ResetCampaign);
    });
}

void AVConfig::Start() {
    // The list reports an index and a string; the lambda drops the string, as the index alone
    // picks the rate.
    if (plat::ListView* l = refreshRate.get())
        l->onSelectedChanged.Add(this, [this](int i, const std::string&) { OnRefreshRateChanged(i); });
    // The labels' own texts are kept before a press can replace them, because Disarm writes them
    // back.
    if (plat::Text* t = clearLabel.get()) clearText_ = t->text();
    if (plat::Text* t = resetLabel.get()) resetText_ = t->text();
    Fill();
    filled_ = true;
}

// Each visit shows the settings as they are now, also those changed elsewhere since.
void AVConfig::OnEnable() {
    // The flag turns true at the end of Start, so the enable that precedes Start does not fill the
    // screen a second time.
    if (filled_) Fill();
}

// Leaving the screen between two presses must not leave an erasing action one press away on the
// next visit.
void AVConfig::OnDisable() {
    Disarm();
}

// Config::Init comes first because everything below reads Config. The flag stays up from the first
// control to the last and must be lowered before returning; an early return added in between would
// leave the handlers deaf.
void AVConfig::Fill() {
    Config::Init();
    ignoreCallbacks = true;
    SetSlider(difficulty, float(*Config::difficultyIndex));
    // Scale, height, gaze aiming and the interaction groups apply in the headset and the field of
    // view on a flat screen. The rows of the other mode are hidden and their controls are not
    // filled.
    const bool vr = plat::Headset::Get().isVrEnabled();
    if (vr) {
        SetToggle(gazeAimingToggle, Config::gazeAiming);
        SetSlider(scale, Config::scale);
        SetSlider(height, Config::height);
        SetGroup(menuInteractionPreference, Config::menuInteractionPreference);
        SetGroup(cockpitInteractionPreference, Config::cockpitInteractionPreference);
        ShowRow(fov.get(), false);
    } else {
        if (plat::GameObject* g = preferenceGrid.get()) g->SetActive(false);
        ShowRow(scale.get(), false);
        ShowRow(height.get(), false);
        ShowRow(gazeAimingToggle.get(), false);
        SetSlider(fov, Config::fov);
    }
    SetSlider(menuMusic, Config::menuMusic);
    SetSlider(inGameMusic, Config::inGameMusic);
    SetSlider(voiceVolume, Config::voiceVolume);
    SetToggle(voiceChat, Config::voiceChat);
    SetToggle(voicePushToTalk, Config::voicePushToTalk);
    // The stored value is halved to get the slider position: 4 stands at 2.
    SetSlider(aa, float(*Config::aa / 2));
    SetSlider(resolution, float(*Config::resolutionIndex));
    SetToggle(maxResToggle, Config::maxResInMenu);
    SetToggle(pilotToggle, Config::pilot);
    SetToggle(cockpitGlassToggle, Config::cockpitGlass);
    SetToggle(dustToggle, Config::dust);
    SetSlider(goodMaterials, float(*Config::goodMaterials));
    SetSlider(effectsSlider, float(*Config::effectQuality));
    SetToggle(chromaticToggle, Config::chromatic);

    // 60 Hz is left out: it flickers in the headset.
    availableRefreshRates.clear();
    // The rates are floats and may be slightly off, so the test allows 1 Hz either way: 59.94 is
    // dropped as 60, while 72 and 90 stay.
    for (float rate : plat::Headset::Get().displayFrequenciesAvailable())
        if (std::fabs(rate - 60.0f) > 1.0f) availableRefreshRates.push_back(rate);
    if (plat::ListView* l = refreshRate.get()) {
        std::vector<std::string> items;
        // The first rate is the fallback when the current one matches none in the list, and -1
        // means no selection when the list is empty.
        int selected = availableRefreshRates.empty() ? -1 : 0;
        const float current = plat::Headset::Get().displayFrequency();
        // Items are added in the order of availableRefreshRates, which lets OnRefreshRateChanged
        // use the list index directly. A rate of 89.98 is labelled "90Hz" and still counts as
        // current when the headset reports 90.
        for (size_t i = 0; i < availableRefreshRates.size(); ++i) {
            char label[32];
            std::snprintf(label, sizeof label, "%.0fHz", double(availableRefreshRates[i]));
            items.emplace_back(label);
            if (std::fabs(availableRefreshRates[i] - current) <= 1.0f) selected = int(i);
        }
        l->SetItems(std::move(items));
        l->Select(selected);
        // With a single rate there is nothing to choose, so the list shows it but takes no input.
        l->interactable = availableRefreshRates.size() > 1;
        // A flat screen offers no rates: an empty list would only puzzle.
        ShowRow(l, !availableRefreshRates.empty());
    }

    SetToggle(fpsToggle, Config::fps);
    SetToggle(logToggle, Config::log);
    SetSlider(deadZone, Config::deadZone);
    SetSlider(accel, float(*Config::accelerationIndex));
    SetSlider(timeAccel, Config::timeAccel);
    // The slider works in tenths: a sensitivity of 0.7 stands at 7, and OnSensitivityChanged
    // divides by 10 to get 0.7 back. A stored 0.73 also shows as 7, but keeps its value until the
    // slider is moved.
    SetSlider(sensitivity, float(Rounded(*Config::sensitivity * 10.0f)));
    ignoreCallbacks = false;
    // The debug rows are hidden again on every fill, so showing them lasts until the next visit at
    // most.
    ShowDebugControls(false);
}

// Runs each frame so the bar follows the yaw input live, with the timed acceleration applied. The
// range -1 to 1 is mapped to 0 to 100, so a centred axis stands at 50. Without a bar the input is
// not read at all.
void AVConfig::Update() {
    plat::ProgressBar* bar = axisTest.get();
    if (!bar) return;
    const float yaw = PlayerMovement::ApplyTimedAccel(PlayerMovement::GetAxisValue(ShipControl::Yaw), yawStartTime);
    bar->Value = Rounded(MyUtils::MapInterval(yaw, -1, 1, 0, 100));
}

// Sliders that pick a step or an index are rounded before they are stored; those for continuous
// amounts, such as scale or volume, pass their value on as it is.
void AVConfig::OnDifficultyChanged(float value) {
    if (!ignoreCallbacks) Config::SetDifficulty(Rounded(value));
}
void AVConfig::OnToggleGazeAiming(bool on) {
    if (!ignoreCallbacks && on != *Config::gazeAiming) Config::ToggleGazeAiming();
}
// The event does not tell which toggle or group changed, so both groups are read again and both
// preferences written. If one toggle goes off before the next goes on, the group reads as Pointer
// for that moment, and the second event corrects it.
void AVConfig::OnInteractionPreferenceChanged(bool) {
    if (ignoreCallbacks) return;
    Config::SetMenuInteractionPreference(ReadGroup(menuInteractionPreference));
    Config::SetCockpitInteractionPreference(ReadGroup(cockpitInteractionPreference));
}
void AVConfig::OnScaleChanged(float value) {
    if (!ignoreCallbacks) Config::SetScale(value);
}
void AVConfig::OnHeightChanged(float value) {
    if (!ignoreCallbacks) Config::SetHeight(value);
}
void AVConfig::OnFovChanged(float value) {
    if (!ignoreCallbacks) Config::SetFov(value);
}
void AVConfig::OnMenuMusicChanged(float value) {
    if (!ignoreCallbacks) Config::SetMenuMusic(value);
}
void AVConfig::OnInGameMusicChanged(float value) {
    if (!ignoreCallbacks) Config::SetInGameMusic(value);
}
void AVConfig::OnVoiceVolumeChanged(float value) {
    if (!ignoreCallbacks) Config::SetVoiceVolume(value);
}
// A toggle's handler flips the setting only when it differs, so a repeated event cannot undo it.
void AVConfig::OnToggleVoiceChat(bool on) {
    if (!ignoreCallbacks && on != *Config::voiceChat) Config::ToggleVoiceChat();
}
void AVConfig::OnToggleVoicePushToTalk(bool on) {
    if (!ignoreCallbacks && on != *Config::voicePushToTalk) Config::ToggleVoicePushToTalk();
}
void AVConfig::OnAAChanged(float value) {
    if (!ignoreCallbacks) Config::SetAA(Rounded(value));
}
void AVConfig::OnResolutionChanged(float value) {
    if (!ignoreCallbacks) Config::SetResolution(Rounded(value));
}
void AVConfig::OnToggleMaxRes(bool on) {
    if (!ignoreCallbacks && on != *Config::maxResInMenu) Config::ToggleMaxRes();
}
void AVConfig::OnTogglePilot(bool on) {
    if (!ignoreCallbacks && on != *Config::pilot) Config::TogglePilot();
}
void AVConfig::OnToggleCockpitGlass(bool on) {
    if (!ignoreCallbacks && on != *Config::cockpitGlass) Config::ToggleCockpitGlass();
}
void AVConfig::OnToggleDust(bool on) {
    if (!ignoreCallbacks && on != *Config::dust) Config::ToggleDust();
}
void AVConfig::OnToggleChromatic(bool on) {
    if (!ignoreCallbacks && on != *Config::chromatic) Config::ToggleChromatic();
}
// MaterialSwitcher reads Config::goodMaterials when it starts, so objects it has already handled
// keep their materials until they are loaded again.
void AVConfig::OnMaterialsChanged(float value) {
    if (!ignoreCallbacks) Config::SetMaterials(Rounded(value));
}
void AVConfig::OnEffectsChanged(float value) {
    if (!ignoreCallbacks) Config::SetEffects(Rounded(value));
}
void AVConfig::OnRefreshRateChanged(int index) {
    // An index of -1, as Fill selects for an empty list, stops here, as does one past the end.
    if (ignoreCallbacks || index < 0 || index >= int(availableRefreshRates.size())) return;
    Config::SetRefreshRate(availableRefreshRates[size_t(index)]);
}
void AVConfig::OnDeadZoneChanged(float value) {
    if (!ignoreCallbacks) Config::SetDeadZone(value);
}
void AVConfig::OnAccelChanged(float value) {
    if (!ignoreCallbacks) Config::SetAccelIndex(Rounded(value));
}
void AVConfig::OnTimeAccelChanged(float value) {
    if (!ignoreCallbacks) Config::SetTimeAccel(value);
}
void AVConfig::OnSensitivityChanged(float value) {
    if (!ignoreCallbacks) Config::SetSensitivity(value / 10.0f);
}
void AVConfig::OnToggleFps(bool on) {
    if (!ignoreCallbacks && on != *Config::fps) Config::ToggleFps();
}
void AVConfig::OnToggleLog(bool on) {
    if (!ignoreCallbacks && on != *Config::log) Config::ToggleLog();
}

void AVConfig::ClearSettings() {
    if (!Confirm(Armed::Clear)) return;
    plat::PrefStore::Current().DeleteAll();
}

// The value in memory drops to 0 before SaveHighestMission(1) runs, so that call starts from a
// value below the one it is given.
void AVConfig::ResetCampaign() {
    if (!Confirm(Armed::Reset)) return;
    Config::highestMission = 0;
    Config::SaveHighestMission(1);
}

// Pressing Clear arms it and returns false; pressing Clear again disarms and returns true. If
// Reset is pressed in between, Clear gets its label back and Reset is armed instead, so Clear
// needs two presses once more.
bool AVConfig::Confirm(Armed which) {
    if (armed_ == which) {
        Disarm();
        return true;
    }
    // Disarm must run before armed_ changes, since it reads armed_ to know which label to restore.
    Disarm();
    armed_ = which;
    if (plat::Text* t = (which == Armed::Clear ? clearLabel : resetLabel).get())
        t->set_text("Press again to confirm");
    return false;
}

// Does nothing to the labels when neither action is armed, so it can be called at any time, even
// before Start has saved their texts.
void AVConfig::Disarm() {
    if (armed_ == Armed::Clear) {
        if (plat::Text* t = clearLabel.get()) t->set_text(clearText_);
    } else if (armed_ == Armed::Reset) {
        if (plat::Text* t = resetLabel.get()) t->set_text(resetText_);
    }
    armed_ = Armed::None;
}

void AVConfig::ShowDebugControls(bool show) {
    if (plat::GameObject* g = testingHeader.get()) g->SetActive(show);
    ShowRow(fpsToggle.get(), show);
    ShowRow(logToggle.get(), show);
}
