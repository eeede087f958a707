/*
 * Loads the stored settings at start-up, applies them to the headset and renderer, and writes the
 * player's changes back to the preference store. Init upgrades the store first, then brings up the
 * platform services, crash reports and an offline room, loads the settings, overrides some of them
 * without VR and ends with the start-up report. Plain settings have one table row each, which
 * Load, Store and Toggle work from; settings with a check of their own, such as anti-aliasing or
 * sensitivity, have their own code.
 */
#include "core/Config.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "core/Analytics.h"
#include "core/BuildSettings.h"
#include "core/GameMode.h"
#include "core/StoredSetting.h"
#include "core/UserNotification.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/PlatformServices.h"
#include "platform/xr/Headset.h"
#include <nlohmann/json.hpp>

using plat::Log;
using plat::PrefStore;

namespace {

PrefStore& Prefs() {
    return PrefStore::Current();
}

// The plain settings, one row each: the stored key, the field (whose declaration in Config.h
// holds the default) and the rule for a stored value. A float is clamped into [lo, hi] after
// loading; an integer outside [lo, hi] is refused and the field keeps its value (StoredSetting
// warns). Setters store what they are given: the ranges are for values read back.
struct FloatSetting {
    std::string_view key;
    // A reference to the per-world field, not a value, so one constant row serves whichever world
    // is current.
    const plat::PerWorld<float>& field;
    // The infinite defaults make the clamp change nothing for rows that give no range.
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
};
struct IntSetting {
    std::string_view key;
    const plat::PerWorld<int>& field;
    std::int64_t lo = INT_MIN;
    std::int64_t hi = INT_MAX;
};
struct BoolSetting {
    std::string_view key;
    const plat::PerWorld<bool>& field;
};

const FloatSetting kMenuMusic{"menuMusic", Config::menuMusic, Config::MUSIC_MIN, Config::MUSIC_MAX};
const FloatSetting kInGameMusic{"inGameMusic", Config::inGameMusic, Config::MUSIC_MIN, Config::MUSIC_MAX};
const FloatSetting kVoiceVolume{"voiceVolume", Config::voiceVolume};
const FloatSetting kDeadZone{"deadZone", Config::deadZone};
const FloatSetting kTimeAccel{"timeAccel", Config::timeAccel};
const FloatSetting kScale{"scale", Config::scale};
// A stored 150 comes back as 120, a stored 10 as 60.
const FloatSetting kFov{"fov", Config::fov, 60.0f, 120.0f};
const FloatSetting kHeight{"height", Config::height};
const FloatSetting kCursorSensitivity{"cursorSensitivity", Config::cursorSensitivity};
const IntSetting kAccelerationIndex{"accelerationIndex", Config::accelerationIndex};
// Only 0-4 is ever written; anything else is damage, and the row table has five rows.
const IntSetting kDifficultyIndex{"difficultyIndex", Config::difficultyIndex, 0, Config::kDifficultyCount - 1};
// The resolution scale is 0.8 + 0.1 x index, for the indices 0 to 4.
const IntSetting kResolutionIndex{"resIndex", Config::resolutionIndex, 0, Config::maxResolutionIndex};
// Muzzle flashes: 0 none, 1 own side only, 2 all.
const IntSetting kEffectQuality{"effectQuality", Config::effectQuality, 0, 2};
const IntSetting kGoodMaterials{"goodMaterials", Config::goodMaterials, 0, 2};
const BoolSetting kVoiceChat{"voiceChat", Config::voiceChat};
const BoolSetting kVoicePushToTalk{"voicePushToTalk", Config::voicePushToTalk};
const BoolSetting kGazeAiming{"gazeAiming", Config::gazeAiming};
const BoolSetting kMaxResInMenu{"maxResInMenu", Config::maxResInMenu};
const BoolSetting kDust{"dust", Config::dust};
const BoolSetting kChromatic{"chromatic", Config::chromatic};
const BoolSetting kPilot{"pilot", Config::pilot};
const BoolSetting kCockpitGlass{"cockpitGlass", Config::cockpitGlass};
// Developer switches: toggled and stored, never read back at start.
const BoolSetting kFps{"FPS", Config::fps};
const BoolSetting kLog{"Log", Config::log};

void Load(const FloatSetting& s) {
    StoredSetting::Float(s.key, *s.field);
    // The clamp runs whether or not a value was stored, so a default has to lie within its row's
    // range to survive.
    s.field = std::clamp(*s.field, s.lo, s.hi);
}
void Load(const IntSetting& s) {
    StoredSetting::Int(s.key, *s.field, s.lo, s.hi);
}
void Load(const BoolSetting& s) {
    StoredSetting::Bool(s.key, *s.field);
}

// A value that is not finite is refused (StoredSetting warns) and nothing changes.
void Store(const FloatSetting& s, float value) {
    if (!StoredSetting::Writable(s.key, value)) return;
    s.field = value;
    Prefs().SetFloat(s.key, value);
}
void Store(const IntSetting& s, int value) {
    s.field = value;
    Prefs().SetInt(s.key, value);
}
void Toggle(const BoolSetting& s) {
    s.field = !*s.field;
    Prefs().SetInt(s.key, *s.field ? 1 : 0);
}

bool ValidDifficulty(int index) {
    return index >= 0 && index < Config::kDifficultyCount;
}

void LoadVersion() {
    try {
        auto text = plat::Resources::LoadText("runtime-config");
        if (!text) throw std::runtime_error("resource 'runtime-config' not found");
        // Bounded depth: the fields are printed below, and printing a deep value recurses.
        plat::Json j;
        std::string why;
        if (!plat::ParseJson(*text, j, why))
            throw std::runtime_error("'runtime-config' is not valid JSON: " + why);
        if (!j.is_object()) throw std::runtime_error("'runtime-config' is not a JSON object");
        // at() throws for a missing field, which counts as a malformed resource.
        Config::androidVersion =
            plat::Format("{0}.{1}.{2}.{3}", j.at("appVersionCode").dump(), j.at("days").dump(),
                         j.at("hours").dump(), j.at("minutes").dump());
    } catch (const std::exception& e) {
        Log::ErrorFormat("Failed to load version code: {0}", e.what());
    }
}

// Both kinds of failure end as a warning, so Init carries on with the settings and controls when
// the services are not there.
void InitPlatformServices(const std::string& appId) {
    try {
        plat::PlatformServices::Get().Initialize(appId);
    } catch (const plat::ServicesLibraryMissing& e) {
        Log::WarningFormat("Platform services library is missing, carrying on without it: {0}", e.what());
    } catch (const std::exception& e) {
        Log::WarningFormat("Platform services could not be initialised, carrying on without them: {0}",
                           e.what());
    }
}

// Asks who is logged in. The answer comes to the callback and nothing here waits for it, so code
// that needs the name must cope with an empty one.
void RequestPlayerName() {
    try {
        plat::PlatformServices::Get().GetLoggedInUser([](const plat::ServiceResult<plat::PlatformUser>& r) {
            if (r.isError) {
                Log::ErrorFormat("Cannot get player name ({0}): {1}", r.error.code, r.error.message);
                return;
            }
            // The name has to be set before the developer check, because UserIsDeveloper compares
            // the name held by NetClient.
            plat::NetClient::SetNickName(r.value.name);
            // On for this run only: the field is set without going through the store.
            if (Config::UserIsDeveloper()) Config::log = true;
        });
    } catch (const plat::ServicesLibraryMissing& e) {
        Log::WarningFormat("Cannot ask for the player name: the platform services library is missing: {0}",
                           e.what());
    } catch (const std::exception& e) {
        Log::WarningFormat("Cannot ask for the player name: {0}", e.what());
    }
}

void LoadSettings() {
    // The old music key: 1 becomes 0.5 and any other number 0. It is read first so that a stored
    // "menuMusic" overrides it.
    if (Prefs().HasKey("Music")) Config::menuMusic = Prefs().GetInt64("Music", 0) == 1 ? 0.5f : 0.0f;
    Load(kMenuMusic);
    Load(kInGameMusic);
    Load(kVoiceVolume);
    Load(kVoiceChat);
    Load(kVoicePushToTalk);
    // The legacy key held a step (0, 1, 2), now a sample count; it goes through the same check
    // as the current key, so a damaged value never reaches the renderer as a sample count.
    // CheckAA maps every value it does not know to 2, so does one too large for an int.
    auto checkAA = [](std::int64_t v) { return v >= INT_MIN && v <= INT_MAX ? Config::CheckAA(int(v)) : 2; };
    if (Prefs().HasKey("AA2")) {
        const std::int64_t legacy = Prefs().GetInt64("AA2", 0);
        // Steps 0, 1 and 2 become 0, 2 and 4 samples. A step beyond the range of an int is passed
        // on undoubled, since doubling it could overflow 64 bits, and checkAA turns it into 2
        // anyway.
        Config::aa = checkAA(legacy > INT_MAX || legacy < INT_MIN ? legacy : legacy * 2);
    }
    // Read after the legacy key so that the current one wins when both are stored.
    if (Prefs().HasKey("AA3")) Config::aa = checkAA(Prefs().GetInt64("AA3", Config::aa));
    plat::QualitySettings::set_antiAliasing(Config::aa);
    Load(kDeadZone);
    Load(kAccelerationIndex);
    Load(kTimeAccel);
    // Only a positive value may replace the default, because its inverse is kept beside it: 2
    // gives 0.5, while 0 has no inverse and falls back to 1.
    if (Prefs().HasKey("sensitivity")) {
        float s = Config::sensitivity;
        if (StoredSetting::Float("sensitivity", s)) {
            if (s > 0) {
                Config::sensitivity = s;
                Config::invSensitivity = 1.0f / s;
            } else {
                Config::sensitivity = 1;
            }
        }
    }
    Load(kDifficultyIndex);
    Load(kGazeAiming);
    StoredSetting::Enum("menuInteractionPreference", *Config::menuInteractionPreference, 0, 3);
    StoredSetting::Enum("cockpitInteractionPreference", *Config::cockpitInteractionPreference, 0, 3);
    Config::maxResInMenu = false;
    Load(kMaxResInMenu);
    Load(kResolutionIndex);
    // Must follow the two loads above, since the scale is worked out from both fields.
    Config::UpdateResolution();
    Load(kDust);
    Load(kChromatic);
    Load(kEffectQuality);
    // Without a stored choice the texture limit is left as it is; the default of 1 is not applied
    // here.
    if (Prefs().HasKey(kGoodMaterials.key)) {
        Load(kGoodMaterials);
        Config::UpdateMaxTextureSize();
    }
    if (Prefs().HasKey("refreshRate")) {
        float rate = Config::refreshRate;
        // A failed read takes the empty branch and keeps the rate, a stored 0 or less is refused
        // with a warning, and only a positive rate reaches the headset.
        if (!StoredSetting::Float("refreshRate", rate)) {
        } else if (!(rate > 0)) {
            Log::WarningFormat("Ignoring stored \"refreshRate\" {0}: not a rate; keeping {1}", rate,
                               Config::refreshRate);
        } else {
            Config::refreshRate = rate;
            plat::Headset::Get().SetDisplayFrequency(Config::refreshRate);
        }
    }
    Load(kPilot);
    Load(kCockpitGlass);
    Load(kScale);
    Load(kFov);
    Load(kHeight);
    Load(kCursorSensitivity);
    if (Prefs().HasKey("region")) {
        Config::region = Prefs().GetString("region", Config::region);
        if (Config::region->empty()) Config::region = "US";
    }
}

}  // namespace

void Config::Init() {
    if (inited) return;
    // Set before the work starts, so that a call to Init from anything started below returns at
    // once instead of running the sequence again.
    inited = true;

    const std::int64_t stored = Prefs().GetInt64("ConfigVersion", 0);
    // A store without the key reads as version 0, so a fresh store goes through this upgrade as
    // well.
    if (stored < kConfigVersion) {
        Log::InfoFormat("Deleting preferences due to config version upgrade from {0} to {1}", stored,
                        kConfigVersion);
        // One commit: a start killed halfway finds the old store whole and upgrades it again.
        plat::PrefStore::Transaction tx(Prefs());
        // Progress is the one setting carried over: it has to be read before DeleteAll and written
        // again after it. A stored 20 is capped to 14, and 0 or less is not written back.
        const std::int64_t highest = Prefs().GetInt64("HighestMission", 0);
        Prefs().DeleteAll();
        if (highest > 0)
            Prefs().SetInt("HighestMission", int(std::min<std::int64_t>(highest, kMaxHighestMission)));
        Prefs().SetInt("ConfigVersion", kConfigVersion);
    }
    if (const std::string& why = Prefs().notSavedReason(); !why.empty()) {
        // Said once at start, on the console and on the scene's notice board.
        Log::WarningFormat("Settings will not be saved: {0}", why);
        UserNotification::AddTimedNotification(nullptr, "Settings will not be saved: " + why);
    }

    // Needed before LoadSettings, whose UpdateResolution asks whether the menu is showing.
    plat::Scene* active = plat::SceneManager::GetActiveScene();
    isInMenu = active && active->name() == menuScene;

    LoadVersion();
    InitPlatformServices(BuildSettings::Get().applicationId);
    RequestPlayerName();
    LoadHighestMission();
    plat::CrashReporter::Start(BuildSettings::Get().crashReportingProjectId, crashVersion());

    plat::NetClient::SetOfflineMode(true);
    plat::NetClient::CreateRoom("");

    plat::Application::backgroundLoadingPriority = 0;

    LoadSettings();
    LoadControllerSettings();

    // Has to follow LoadSettings, which would otherwise overwrite the values forced here.
    if (!plat::Headset::Get().isVrEnabled()) {
        // This run only: the stored choices stay for the next start with a headset.
        gazeAiming = false;
        menuInteractionPreference = InteractionPreference::Cursor;
        cockpitInteractionPreference = InteractionPreference::Cursor;
        motionControllers = ControllerType::Gamepad;
        scale = 1;
        height = 0;
    }

    InitControls();
    Analytics::StartupReport();
}

void Config::SetMenuMusic(float value) {
    Store(kMenuMusic, value);
}

void Config::SetInGameMusic(float value) {
    Store(kInGameMusic, value);
}

void Config::SetVoiceVolume(float value) {
    Store(kVoiceVolume, value);
}

void Config::ToggleVoiceChat() {
    Toggle(kVoiceChat);
}
void Config::ToggleVoicePushToTalk() {
    Toggle(kVoicePushToTalk);
}

// Takes a step, not a sample count: 0, 1 and 2 give 0, 2 and 4, and any other step ends as 2.
// Doubling in long long and then clamping keeps an extreme step from overflowing an int. What is
// stored is the sample count, under the key that loading prefers.
void Config::SetAA(int step) {
    long long doubled = 2LL * step;
    aa = CheckAA(int(std::clamp(doubled, (long long)INT_MIN, (long long)INT_MAX)));
    Prefs().SetInt("AA3", aa);
    plat::QualitySettings::set_antiAliasing(aa);
}

void Config::SetDeadZone(float value) {
    Store(kDeadZone, value);
}

void Config::SetAccelIndex(int index) {
    Store(kAccelerationIndex, index);
}

void Config::SetTimeAccel(float value) {
    Store(kTimeAccel, value);
}

void Config::SetSensitivity(float value) {
    // Zero, negative and NaN values fail the first test, so the division below has a positive
    // divisor.
    if (!(value > 0) || !StoredSetting::Writable("sensitivity", value)) return;
    sensitivity = value;
    Prefs().SetFloat("sensitivity", value);
    invSensitivity = 1.0f / value;
}

void Config::SetDifficulty(int index) {
    if (!ValidDifficulty(index)) {
        Log::WarningFormat("Ignoring difficulty {0}: there are rows 0 to 4", index);
        return;
    }
    int previous = difficultyIndex;
    Store(kDifficultyIndex, index);
    // Raised after the store, so that handlers already read the new row, and not at all when the
    // same index is chosen again.
    if (previous != index) onDifficultyChanged->Raise();
}

void Config::ToggleGazeAiming() {
    Toggle(kGazeAiming);
}

void Config::SetMenuInteractionPreference(InteractionPreference pref) {
    menuInteractionPreference = pref;
    Prefs().SetInt("menuInteractionPreference", int(pref));
}

void Config::SetCockpitInteractionPreference(InteractionPreference pref) {
    cockpitInteractionPreference = pref;
    Prefs().SetInt("cockpitInteractionPreference", int(pref));
}

// The update has to follow the toggle, because the scale it sends depends on the new value;
// outside the menu the scale comes out the same.
void Config::ToggleMaxRes() {
    Toggle(kMaxResInMenu);
    UpdateResolution();
}

void Config::SetResolution(int index) {
    Store(kResolutionIndex, index);
    UpdateResolution();
}

void Config::ToggleDust() {
    Toggle(kDust);
}
void Config::ToggleChromatic() {
    Toggle(kChromatic);
}

void Config::SetEffects(int value) {
    Store(kEffectQuality, value);
}

void Config::SetMaterials(int value) {
    Store(kGoodMaterials, value);
    UpdateMaxTextureSize();
}

void Config::SetRefreshRate(float value) {
    // An unchanged rate returns before the store and the headset are touched.
    if (value == refreshRate || !StoredSetting::Writable("refreshRate", value)) return;
    refreshRate = value;
    Prefs().SetFloat("refreshRate", value);
    plat::Headset::Get().SetDisplayFrequency(value);
}

void Config::TogglePilot() {
    Toggle(kPilot);
}
void Config::ToggleCockpitGlass() {
    Toggle(kCockpitGlass);
}

void Config::SetScale(float value) {
    Store(kScale, value);
}

void Config::SetFov(float value) {
    Store(kFov, value);
}

void Config::SetHeight(float value) {
    Store(kHeight, value);
}

void Config::SetRegion(const std::string& value) {
    region = value;
    Prefs().SetString("region", value);
}

void Config::ToggleFps() {
    Toggle(kFps);
}
void Config::ToggleLog() {
    Toggle(kLog);
}

const DifficultyLevel& Config::GetDifficultyLevel() {
    if (GameMode::inMultiplayer) return (*difficultyLevels)[MpDifficulty];
    // difficultyIndex only ever holds 0-4; the clamp keeps a bad write from reading past the table.
    return (*difficultyLevels)[size_t(std::clamp(*difficultyIndex, 0, kDifficultyCount - 1))];
}

std::string Config::DifficultyToString(int d) {
    return ValidDifficulty(d) ? (*difficultyLevels)[size_t(d)].name : std::string();
}

void Config::LoadHighestMission() {
    // The present value is the fallback, so a store without the key leaves it alone. The clamp
    // works on 64 bits before narrowing, so a damaged huge number becomes 14 rather than wrapping.
    const std::int64_t stored = Prefs().GetInt64("HighestMission", highestMission);
    highestMission = int(std::clamp<std::int64_t>(stored, 0, kMaxHighestMission));
}

void Config::TryLoadHighestMission() {
    LoadHighestMission();
}

void Config::SaveHighestMission(int aNewHighest) {
    // Progress only goes up: saving 3 when 7 is reached writes nothing. A number past 14 is held
    // at 14.
    if (aNewHighest < highestMission) return;
    highestMission = std::min(aNewHighest, kMaxHighestMission);
    Prefs().SetInt("HighestMission", highestMission);
}

bool Config::UserIsDeveloper() {
    const std::string& me = plat::NetClient::nickName();
    // The name may still be empty before the login answer arrives; such a player must not match an
    // empty entry in the list.
    if (me.empty()) return false;
    const auto& devs = BuildSettings::Get().developerUserNames;
    return std::find(devs.begin(), devs.end(), me) != devs.end();
}

// Each difficulty has its own board: index 2 writes to "Endless2". A failure, whether reported to
// the callback or thrown, is only logged, so the game goes on.
void Config::RecordSurvivalJump(int jump) {
    auto done = [](const plat::ServiceResult<bool>& r) {
        if (r.isError) {
            Log::Warning("Could not record highest number of survival jumps");
        } else {
            Log::InfoFormat("Request to record highest number of survival jumps worked, result was: {0}",
                            r.value);
        }
    };
    try {
        plat::PlatformServices::Get().WriteLeaderboardEntry("Endless" + std::to_string(difficultyIndex), jump,
                                                            "", false, done);
    } catch (const std::exception& e) {
        Log::WarningFormat("Could not record highest number of survival jumps: {0}", e.what());
    }
}

void Config::UpdateResolution() {
    plat::Headset::Get().SetEyeTextureResolutionScale(ResolutionScale());
}

// Index 0 gives 0.8, the default 2 gives 1.0 and 4 gives 1.2.
float Config::ResolutionScale() {
    return 0.8f + 0.1f * float(ResolutionIndex());
}

// The menu override is worked out on each call and not written into resolutionIndex, so after
// leaving the menu the next UpdateResolution brings the player's own choice back.
int Config::ResolutionIndex() {
    return (maxResInMenu && isInMenu) ? maxResolutionIndex : resolutionIndex;
}

// Both 0 and 1 set the limit to 1, and 2 sets it to 0; another value leaves the limit as it was.
void Config::UpdateMaxTextureSize() {
    if (goodMaterials == 0 || goodMaterials == 1) {
        plat::QualitySettings::set_masterTextureLimit(1);
    } else if (goodMaterials == 2) {
        plat::QualitySettings::set_masterTextureLimit(0);
    }
}

// Loading and SetAA both pass through here: 0 and 4 are kept, and all else, such as 8 or -1,
// becomes 2.
int Config::CheckAA(int aaValue) {
    switch (aaValue) {
        case 0:
            return 0;
        case 4:
            return 4;
        default:
            return 2;
    }
}

// Looks for a part of the model name, so variants with further letters count too; without a
// headset the answer is false whatever the model.
bool Config::IsLegacyPhone() {
    return plat::Headset::Get().isPresent() &&
           plat::Application::deviceModel().find("N910") != std::string::npos;
}

std::string Config::GetSubVersion() {
    return "";
}

std::string Config::crashVersion() {
    return "SF" + BuildSettings::Get().applicationVersion;
}

// Fixed at number 1, which stands for the second entry of storeApplicationIds.
Config::Build Config::BuildType() {
    return Build::StandaloneFull;
}
