#pragma once
// The game's settings store and start-up sequence, and the control bindings of the three control
// schemes. Everything is process-wide; Init runs once, whichever caller comes first. The settings
// half lives in Config.cpp, the bindings half in cockpit/ConfigBindings.cpp.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cockpit/ShipControl.h"
#include "cockpit/ShipControlData.h"
#include "cockpit/ThrottleAction.h"
#include "core/DifficultyLevel.h"
#include "platform/engine/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/xr/XRController.h"

class Config {
public:
    enum class InteractionPreference { Gaze = 0, Pointer = 1, Touch = 2, Cursor = 3 };
    enum class Build {
        StandaloneDemo = 0,
        StandaloneFull = 1,
        TetheredDemo = 2,
        TetheredFull = 3,
        DesktopDemo = 4,
        DesktopFull = 5
    };
    enum class ControllerType { Motion = 0, Virtual = 1, Gamepad = 2 };

    // An inclusive range of key codes.
    class KeyRange {
    public:
        KeyRange(plat::KeyCode b, plat::KeyCode e) : begin(b), end(e) {}
        plat::KeyCode begin;
        plat::KeyCode end;
    };

    static constexpr const char* menuScene = "Menu2021";
    static constexpr const char* introScene = "Intro";
    static constexpr float MUSIC_MIN = 0;
    static constexpr float MUSIC_MAX = 0.5f;
    static constexpr float MUSIC_DEFAULT = 0.2f;
    static constexpr float MIN_VOLUME_TO_PLAY = 0.01f;
    static constexpr int maxResolutionIndex = 4;
    static constexpr int MpDifficulty = 2;  // every match plays the middle row
    static constexpr int kConfigVersion = 1;
    static constexpr int kDifficultyCount = 5;
    static constexpr int kMaxHighestMission = 14;

    // --- process state ---
    static bool inited;
    static bool isInMenu;
    static int highestMission;
    static std::string androidVersion;  // build number from "runtime-config"
    static std::array<DifficultyLevel, kDifficultyCount> difficultyLevels;
    static int difficultyIndex;
    static plat::Event<> onDifficultyChanged;
    static bool fps;
    static bool log;

    // --- settings (stored under the key named in each setter) ---
    static float menuMusic;
    static float inGameMusic;
    static float voiceVolume;
    static bool voiceChat;
    static bool voicePushToTalk;
    static int aa;  // anti-aliasing samples
    static float deadZone;
    static int accelerationIndex;
    static float timeAccel;
    static float sensitivity;
    static float invSensitivity;
    static bool gazeAiming;
    static InteractionPreference menuInteractionPreference;
    static InteractionPreference cockpitInteractionPreference;
    static bool maxResInMenu;
    static int resolutionIndex;
    static bool dust;
    static bool chromatic;
    static int effectQuality;
    static int goodMaterials;
    static float refreshRate;
    static bool pilot;
    static bool cockpitGlass;
    static float scale;
    static float fov;
    static float height;
    static float cursorSensitivity;
    static std::string region;

    // Runs the start-up sequence once per process; later calls return at once.
    static void Init();
    // Back to the values of process start, as if Init had never run; lets tests start again.
    static void Reset();

    static void SetMenuMusic(float value);
    static void SetInGameMusic(float value);
    static void SetVoiceVolume(float value);
    static void ToggleVoiceChat();
    static void ToggleVoicePushToTalk();
    static void SetAA(int step);
    static void SetDeadZone(float value);
    static void SetAccelIndex(int index);
    static void SetTimeAccel(float value);
    static void SetSensitivity(float value);
    static void SetDifficulty(int index);
    static void ToggleGazeAiming();
    static void SetMenuInteractionPreference(InteractionPreference pref);
    static void SetCockpitInteractionPreference(InteractionPreference pref);
    static void ToggleMaxRes();
    static void SetResolution(int index);
    static void ToggleDust();
    static void ToggleChromatic();
    static void SetEffects(int value);
    static void SetMaterials(int value);
    static void SetRefreshRate(float value);
    static void TogglePilot();
    static void ToggleCockpitGlass();
    static void SetScale(float value);
    static void SetFov(float value);
    static void SetHeight(float value);
    static void SetRegion(const std::string& value);
    static void ToggleFps();
    static void ToggleLog();

    static const DifficultyLevel& GetDifficultyLevel();
    static std::string DifficultyToString(int d);
    static void LoadHighestMission();
    static void TryLoadHighestMission();
    static void SaveHighestMission(int aNewHighest);
    static bool UserIsDeveloper();
    static void RecordSurvivalJump(int jump);
    static void UpdateResolution();
    static float ResolutionScale();
    static int ResolutionIndex();
    static void UpdateMaxTextureSize();
    static int CheckAA(int aaValue);
    static bool IsLegacyPhone();
    static std::string GetSubVersion();
    static std::string crashVersion();
    static Build BuildType();

    // --- control bindings ---
    static constexpr ThrottleAction xrThrottle = ThrottleAction::Off;
    static constexpr ThrottleAction virtualThrottle = ThrottleAction::ForwardOnly;
    static constexpr float axisThreshold = 0.5f;  // the deflection that counts as pressed or moved
    static constexpr int MAX_JOYSTICK_BUTTON = 8;
    static constexpr int MAX_JOYSTICK_AXIS = 4;
    static constexpr int kControlSlots = int(ShipControl::COUNT);

    using ControlList = std::vector<ShipControlData>;
    using ControlsByEnum = std::array<ShipControlData*, kControlSlots>;

    static ControllerType motionControllers;
    static bool useSplitAxes;
    static bool multipleJoysticks;
    static bool virtualPrimaryTriggerOnRight;
    static float virtualGripSensitivity;
    static float virtualMaxDeflection;
    static ThrottleAction gamepadThrottle;
    static std::set<std::string> ignoredControls;
    static std::string joystickName;
    static bool dismissedJoystickWarning;
    static std::set<std::string> knownAxes;
    static std::set<plat::KeyCode> knownSingleJoystickButtons;
    static std::set<plat::KeyCode> knownMultipleJoystickButtons;
    static std::map<std::string, std::vector<std::string>> badControls;
    static std::map<plat::KeyCode, std::string> prettyButtonNames;
    static std::map<std::string, std::string> prettyAxisNames;
    static const std::array<plat::KeyCode, 9> joystickFirstButtons;

    // The scheme lists are built once at start-up and never replaced, so references into them
    // stay valid for the process.
    static ControlList xrControlData;
    static ControlList virtualControlData;
    static ControlList gamepadControlData;
    static ControlsByEnum xrControlDataByEnum;
    static ControlsByEnum virtualControlDataByEnum;
    static ControlsByEnum gamepadControlDataByEnum;

    static ControlList& controlData();
    static ControlsByEnum& controlDataByEnum();
    static bool GetAxis(ShipControl control, float& raw, float& direction_multiplier);
    static bool GetKey(ShipControl control);
    static bool GetKeyDown(ShipControl control);
    static bool GetKeyUp(ShipControl control);
    static ThrottleAction throttle();
    // Which physical controller carries a control: none, left or right touch, or the gamepad.
    static plat::XRController GetControllerFor(ShipControl control);
    static const std::set<plat::KeyCode>& knownButtons();
    static std::string GetPrettyName(plat::KeyCode keyCode);
    static std::string GetPrettyName(const std::string& axis);
    static bool IgnoreControl(const std::string& name);
    static bool IsJoystickConnected();
    static void DismissJoystickWarning();
    static bool GetSplitAxis(ShipControl control, float& raw, float& direction_multiplier);
    static bool SumSplitAxes(ShipControl neg, ShipControl pos, float& raw, float& direction_multiplier);
    static bool AnyJoystickButton0Down();
    static bool AnyJoystickButton0Up();

    static bool SetController(ControllerType type);
    static void SetThrottle(int index);
    static void ToggleSplitAxes();
    static void ToggleMultipleJoysticks();
    static void SetVirtualPrimaryTriggerOnRight(bool onRight);
    static void ToggleVirtualPrimaryTriggerOnRight();
    static void SetGripSensitivity(float value);
    static void SetVirtualMaxDeflection(float value);
    static void SaveIgnoreList();
    static void LoadIgnoreList();
    static void ResetButtons();

    static void PopulateControlData(ControlList& list, ControlsByEnum& byEnum, const std::string& prefix);
    static bool LoadXrControls();
    static bool LoadGamepadControls();
    static bool LoadVirtualControls();
    static void SaveXrControls();
    static void SaveGamepadControls();
    static void SaveVirtualControls();
    static void InitDefaultXrControls();
    static void InitDefaultGamepadControls();
    static void InitDefaultXboxGamepadControls();
    static void InitDefaultVirtualControls();
    static void UpdateControlData(ControlList& list, const ShipControlData& newData);
    static void SetJoystickName();
    static void InitKnownAxes();
    static void AddKnownButtons(std::set<plat::KeyCode>& set, const std::vector<KeyRange>& ranges);
    static void InitPrettyControllerNames();
    static void AddABXY();
    static plat::KeyCode JoystickButton(int stick, int button);

    // Start-up steps of the bindings half, in the order Init runs them: the joystick name and
    // the controller settings, then (after the flat-screen forcing) the lists and their bindings.
    static void LoadControllerSettings();
    static void InitControls();

    // The two halves of Reset.
    static void ResetSettings();
    static void ResetBindings();
};
