/*
 * Declares the settings as static per-world fields with the setters that change them, along with
 * the control lists of three input schemes. Reading a setting is a plain read of its field; a
 * change should go through its setter, which also stores it and, where needed, passes it on to the
 * headset or renderer. The fields hold their defaults until Init has run, so code that depends on
 * a stored choice calls Init first. Each control scheme has a list of bindings and an array of
 * pointers with one slot per control.
 */
#pragma once
// The game's settings store and start-up sequence, and the control bindings of the three control
// schemes. Every field belongs to the current world, so a fresh world starts from the defaults;
// Init runs once per world, whichever caller comes first. The settings half lives in Config.cpp,
// the bindings half in core/controls/ConfigBindings.cpp.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls/ShipControl.h"
#include "core/controls/ShipControlData.h"
#include "core/controls/ThrottleAction.h"
#include "core/DifficultyLevel.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/PerWorld.h"
#include "platform/input/KeyCode.h"
#include "platform/xr/XRController.h"

class Config {
public:
    // The numbers are what the store holds, and loading accepts 0 to 3: renumbering would change
    // players' saved choices, and a new value needs a wider range there.
    enum class InteractionPreference { Gaze = 0, Pointer = 1, Touch = 2, Cursor = 3 };
    // The numbers index BuildSettings::storeApplicationIds, so their order has to match that
    // list's.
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
        // Does not compare the two ends, so the caller has to pass the lower code first.
        KeyRange(plat::KeyCode b, plat::KeyCode e) : begin(b), end(e) {}
        plat::KeyCode begin;
        plat::KeyCode end;
    };

    // Init compares the active scene's name with this text to set isInMenu, so it has to match the
    // scene's name exactly.
    static constexpr const char* menuScene = "Menu2021";
    static constexpr const char* introScene = "Intro";
    static constexpr float MUSIC_MIN = 0;
    // Also what a 1 under the legacy "Music" key turns into; a louder stored value, such as 0.8,
    // is cut to this.
    static constexpr float MUSIC_MAX = 0.5f;
    static constexpr float MUSIC_DEFAULT = 0.2f;
    static constexpr float MIN_VOLUME_TO_PLAY = 0.01f;
    // Both the highest index accepted from the store and the one maxResInMenu forces in the menu,
    // a scale of 0.8 + 0.4 = 1.2.
    static constexpr int maxResolutionIndex = 4;
    static constexpr int MpDifficulty = 2;  // every match plays the middle row
    // Raising this makes the next start wipe the player's preferences apart from the highest
    // mission.
    static constexpr int kConfigVersion = 1;
    // Sizes the table below and bounds the index; a new row also needs the "0 to 4" in
    // SetDifficulty's warning changed.
    static constexpr int kDifficultyCount = 5;
    // Caps progress when it is loaded, saved and carried through an upgrade.
    static constexpr int kMaxHighestMission = 14;

    // --- state of the run ---
    static inline plat::PerWorld<bool> inited{false};
    // Read by ResolutionIndex; after a change the headset keeps the old scale until
    // UpdateResolution is called.
    static inline plat::PerWorld<bool> isInMenu{false};
    // Stays 1 when nothing is stored. Loading allows 0 to 14, and saving does not lower it.
    static inline plat::PerWorld<int> highestMission{1};
    static inline plat::PerWorld<std::string> androidVersion{"0"};  // build number from "runtime-config"
    // Each row's first number equals its position, which is what difficultyIndex selects by; keep
    // the two in step when rows are added or moved.
    static inline plat::PerWorld<std::array<DifficultyLevel, kDifficultyCount>> difficultyLevels{
        std::array<DifficultyLevel, kDifficultyCount>{
            DifficultyLevel(0, 0.25f, "Easiest"), DifficultyLevel(1, 0.5f, "Easy"),
            DifficultyLevel(2, 1.0f, "Normal"), DifficultyLevel(3, 2.0f, "Hard"),
            DifficultyLevel(4, 4.0f, "Hardest")}};
    static inline plat::PerWorld<int> difficultyIndex{2};
    // Raised by SetDifficulty when the index really changes, once the new one is in place; loading
    // at start does not raise it.
    static inline plat::PerWorld<plat::Event<>> onDifficultyChanged{};
    static inline plat::PerWorld<bool> fps{false};
    // Switched on for the run when the logged-in user turns out to be a developer.
    static inline plat::PerWorld<bool> log{false};

    // --- settings (stored under the keys of the settings table in Config.cpp) ---
    static inline plat::PerWorld<float> menuMusic{MUSIC_DEFAULT};
    static inline plat::PerWorld<float> inGameMusic{MUSIC_DEFAULT};
    static inline plat::PerWorld<float> voiceVolume{1.0f};
    static inline plat::PerWorld<bool> voiceChat{true};
    static inline plat::PerWorld<bool> voicePushToTalk{true};
    // Holds 0, 2 or 4, and is the count itself, not the step that SetAA takes.
    static inline plat::PerWorld<int> aa{2};  // anti-aliasing samples
    static inline plat::PerWorld<float> deadZone{0.1f};
    static inline plat::PerWorld<int> accelerationIndex{1};
    static inline plat::PerWorld<float> timeAccel{0.1f};
    static inline plat::PerWorld<float> sensitivity{1.0f};
    // One divided by sensitivity; the two have to be written together, as SetSensitivity does.
    static inline plat::PerWorld<float> invSensitivity{1.0f};
    static inline plat::PerWorld<bool> gazeAiming{true};
    static inline plat::PerWorld<InteractionPreference> menuInteractionPreference{
        InteractionPreference::Pointer};
    static inline plat::PerWorld<InteractionPreference> cockpitInteractionPreference{
        InteractionPreference::Touch};
    // Lifts the resolution only while isInMenu is true, and leaves resolutionIndex untouched.
    static inline plat::PerWorld<bool> maxResInMenu{false};
    static inline plat::PerWorld<int> resolutionIndex{2};
    static inline plat::PerWorld<bool> dust{true};
    static inline plat::PerWorld<bool> chromatic{false};
    static inline plat::PerWorld<int> effectQuality{1};
    static inline plat::PerWorld<int> goodMaterials{1};
    // The default is not sent to the headset at start: only a stored rate or a change through
    // SetRefreshRate is.
    static inline plat::PerWorld<float> refreshRate{72.0f};
    static inline plat::PerWorld<bool> pilot{false};
    static inline plat::PerWorld<bool> cockpitGlass{false};
    static inline plat::PerWorld<float> scale{1.0f};
    static inline plat::PerWorld<float> fov{90.0f};
    static inline plat::PerWorld<float> height{0.0f};
    static inline plat::PerWorld<float> cursorSensitivity{1.0f};
    // An empty stored region is replaced with "US" on loading.
    static inline plat::PerWorld<std::string> region{"US"};

    // Runs the start-up sequence once per world; later calls return at once.
    static void Init();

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
    // An index outside 0 to 4 is logged and ignored, and nothing is stored.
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

    // In multiplayer this is row 2, whatever the player chose. The reference points into the
    // current world's table.
    static const DifficultyLevel& GetDifficultyLevel();
    // Gives an empty string for an index without a row.
    static std::string DifficultyToString(int d);
    static void LoadHighestMission();
    static void TryLoadHighestMission();
    static void SaveHighestMission(int aNewHighest);
    // An exact match of the network nickname against the developers' list; false while there is no
    // name.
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
    // Follows the ShipControl enumeration through its COUNT entry, so the lookup arrays grow with
    // it.
    static constexpr int kControlSlots = int(ShipControl::COUNT);

    using ControlList = std::vector<ShipControlData>;
    using ControlsByEnum = std::array<ShipControlData*, kControlSlots>;

    // Set to Gamepad for a run without VR, after the stored controller settings are read.
    static inline plat::PerWorld<ControllerType> motionControllers{ControllerType::Motion};
    static inline plat::PerWorld<bool> useSplitAxes{false};
    static inline plat::PerWorld<bool> multipleJoysticks{false};
    static inline plat::PerWorld<bool> virtualPrimaryTriggerOnRight{true};
    static inline plat::PerWorld<float> virtualGripSensitivity{180.0f};
    static inline plat::PerWorld<float> virtualMaxDeflection{30.0f};
    static inline plat::PerWorld<ThrottleAction> gamepadThrottle{ThrottleAction::Off};
    static inline plat::PerWorld<std::set<std::string>> ignoredControls{};
    static inline plat::PerWorld<std::string> joystickName{};
    static inline plat::PerWorld<bool> dismissedJoystickWarning{false};
    static inline plat::PerWorld<std::set<std::string>> knownAxes{};
    static inline plat::PerWorld<std::set<plat::KeyCode>> knownSingleJoystickButtons{};
    static inline plat::PerWorld<std::set<plat::KeyCode>> knownMultipleJoystickButtons{};
    static inline plat::PerWorld<std::map<std::string, std::vector<std::string>>> badControls{};
    static inline plat::PerWorld<std::map<plat::KeyCode, std::string>> prettyButtonNames{};
    static inline plat::PerWorld<std::map<std::string, std::string>> prettyAxisNames{};
    static const std::array<plat::KeyCode, 9> joystickFirstButtons;

    // The scheme lists are built once per world at its start-up and never replaced, so
    // references into them stay valid for the world.
    static inline plat::PerWorld<ControlList> xrControlData{};
    static inline plat::PerWorld<ControlList> virtualControlData{};
    static inline plat::PerWorld<ControlList> gamepadControlData{};
    // Holds plain pointers: adding to a list after pointers to its entries are taken can move the
    // entries and leave the pointers dangling.
    static inline plat::PerWorld<ControlsByEnum> xrControlDataByEnum{};
    static inline plat::PerWorld<ControlsByEnum> virtualControlDataByEnum{};
    static inline plat::PerWorld<ControlsByEnum> gamepadControlDataByEnum{};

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
};
